// SPDX-License-Identifier: MIT
#pragma once

// What a platform implements: the one list. Every rule (when a run starts and ends, which mode,
// which monitor shows what, which input ends the saver, when a preview is painted, what an end
// means as an exit code) lives in the core; a platform folder (x11/ with qt/, wayland/, win32/)
// only turns its system's answers and events into calls of these interfaces. A change to a rule
// goes into the core, with a row in its test table; a change to how an event is heard goes into
// the platform that hears it.
//
// The saver road
//   SaverSystem      core/saver/SaverPlatform.h  before any window shows: the settings file's
//                                                place, the user's picture decoded, the modes and
//                                                their guard, the monitors, the running flag,
//                                                whether the monitors are lit (ScreenPower,
//                                                core/loop/ScreenPower.h, from a PowerSource).
//   SaverWindows     core/saver/SaverPlatform.h  the run's windows: a view per monitor, the
//                                                message box, the pointer, the one sound, the
//                                                rest in which events become SaverInput for the
//                                                run's InputRule (core/saver/InputRule.h).
//   MonitorView      core/saver/SaverPlatform.h  one monitor's window: its ticker text, showing
//                                                its scene, presenting frames (FramePresenter,
//                                                FrameWanted while any of it can be seen;
//                                                LastShown where frames go out at the screen's
//                                                refresh).
//   SceneOutput      core/scene/SceneOutput.h    where a scene's frames, ticker steps and sound
//                                                requests go.
//   SceneAreaSink    core/scene/SceneAreaSink.h  (optional) a frame's changed areas composed in
//                                                pieces, for a platform with no picture of the
//                                                window's size.
//   ModeBackend      core/modes/ModeBackend.h    the display's modes, the mode in force, a switch.
//   DisplayGuard     core/modes/DisplayGuard.h   puts the user's mode back however the process
//                                                ends.
// The saver's run itself is SaverRun (core/saver/SaverRun.h): a platform's road makes its
// SaverSystem and SaverWindows and calls Run; a host module with a window of its own hands a
// FramePresenter and a FrameRest (core/loop/FrameDriver.h) to a FrameDriver.
//
// The preview road
//   PreviewWindow    core/preview/PreviewRun.h   the host window's state, a painter, a rest;
//                                                RunPreview owns the life.
//
// The dialog road
//   a view of DialogModel (core/config/DialogModel.h), its controls placed by DialogLayout
//   (core/config/DialogLayout.h); the model loads, saves and decides, the view only shows.
//
// Every road's end becomes the exit code in one place: core/app/ExitCode.h.
//
// Besides these a platform gives: a ticker text renderer at a scene's scale (the message's width
// in design pixels for FishScene), the one-copy rule (a second copy raises the first one's window
// and ends), and its entry, which reads the command line (core/commandline) and takes the road.

#include "core/app/ExitCode.h"
#include "core/config/DialogLayout.h"
#include "core/config/DialogModel.h"
#include "core/loop/FrameDriver.h"
#include "core/modes/DisplayGuard.h"
#include "core/modes/ModeBackend.h"
#include "core/preview/PreviewRun.h"
#include "core/saver/SaverPlatform.h"
#include "core/saver/SaverRun.h"
#include "core/scene/SceneAreaSink.h"
#include "core/scene/SceneOutput.h"
