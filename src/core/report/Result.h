// SPDX-License-Identifier: MIT
#pragma once

// The one shape of everything that can fail: a Result holds either the value asked for or the
// reason it could not be had, in words that finish a message to the user ("cannot open the X
// display (is DISPLAY set?)"; ReportError puts the program's name in front). Result<void> has
// nothing to give back but success. (No shorter name: Xlib takes "Status" for a macro.)
//
//   Result<Bitmap> picture = LoadCustomPicture(path);
//   if (!picture)
//       ReportError("the custom picture " + picture.Error());
//
// Where "nothing there" is an ordinary answer rather than a failure (no 800 x 600 mode, no such
// key), a std::optional says so instead.

#include <string>
#include <utility>
#include <variant>

namespace fish {

// Why something failed.
struct Failure {
    std::string reason;
};

inline Failure Fail(std::string reason)
{
    return Failure{std::move(reason)};
}

template <typename T> class Result {
public:
    Result(T value)
        : state_(std::in_place_index<0>, std::move(value))
    {}
    Result(Failure failure)
        : state_(std::in_place_index<1>, std::move(failure))
    {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // The value; only when Ok().
    T& Value() { return std::get<0>(state_); }
    const T& Value() const { return std::get<0>(state_); }
    T& operator*() { return Value(); }
    const T& operator*() const { return Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    // Why it failed; only when not Ok().
    const std::string& Error() const { return std::get<1>(state_).reason; }

private:
    std::variant<T, Failure> state_;
};

template <> class Result<void> {
public:
    Result() = default;
    Result(Failure failure)
        : reason_(std::move(failure.reason))
        , failed_(true)
    {}

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return reason_; }

private:
    std::string reason_;
    bool failed_ = false;
};

}
