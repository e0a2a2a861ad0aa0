// SPDX-License-Identifier: MIT
#include "core/config/DialogModel.h"

#include "core/config/DialogLayout.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/Settings.h"

#include <algorithm>

namespace fish {

namespace {
// The reader looks the sound key up spelled this way; names match without regard to case, so it
// finds the entry that the writer spells "Enable Sound".
constexpr const char* kEnableSoundAsRead = "Enable sound";
}

void DialogModel::Load(const std::string& path)
{
    using namespace SettingsKey;
    const ProfileSnapshot file(path);
    // A stored 0 becomes 1 and a stored 50 becomes 10, so the value fits the track bar.
    Values.Speed = std::clamp(file.ReadInteger(Section, Speed, SettingsDefault::Speed),
                              DialogLayout::SpeedMin, DialogLayout::SpeedMax);
    Values.EnableSound = file.ReadBool(Section, kEnableSoundAsRead, SettingsDefault::Flag);
    Values.ShowBubbles = file.ReadBool(Section, ShowBubbles, SettingsDefault::Flag);
    Values.ShowSubmarine = file.ReadBool(Section, ShowSubmarine, SettingsDefault::Flag);
    Values.ShowDiver = file.ReadBool(Section, ShowDiver, SettingsDefault::Flag);
    // Compares with the selection already held, so loading again into a model that has the same
    // background draws nothing at this point.
    SelectBackground(file.ReadInteger(Section, Background, SettingsDefault::Background));
    Values.Message = file.ReadString(Section, Message, "");
    Values.CustomPicture = file.ReadString(Section, CustomPicture, "");
    // Runs even when the selection did not change; a reload that stays on "Random" therefore takes
    // one number from the generator, not two.
    DrawThumbnail();
}

void DialogModel::Save(const std::string& path) const
{
    using namespace SettingsKey;
    ProfileFile file(path);
    file.WriteInteger(Section, Speed, Values.Speed);
    file.WriteBool(Section, EnableSound, Values.EnableSound);
    file.WriteBool(Section, ShowBubbles, Values.ShowBubbles);
    file.WriteBool(Section, ShowSubmarine, Values.ShowSubmarine);
    file.WriteBool(Section, ShowDiver, Values.ShowDiver);
    // Without a selection this writes -1, which Load accepts and restores as no selection.
    file.WriteInteger(Section, Background, Values.Background);
    file.WriteString(Section, Message, Values.Message);
    file.WriteString(Section, CustomPicture, Values.CustomPicture);
}

bool DialogModel::SelectBackground(std::int32_t index)
{
    // Clamping comes before the comparison: with 3 selected, an index of 7 counts as the same
    // selection and uses up no random number.
    index = std::clamp(index, kNoBackground, kRandomBackground);
    if (index == Values.Background)
        return false;
    Values.Background = index;
    DrawThumbnail();
    return true;
}

void DialogModel::DrawThumbnail()
{
    std::int32_t index = Values.Background;
    // Only the local index is replaced by the drawn 0 or 1. Values.Background keeps 3, so Save
    // still stores "Random" and not the picture that happened to be shown.
    if (index >= kRandomBackground)
        index = static_cast<std::int32_t>(random_.RandomBelow(2));
    thumbnail_ = index;
}

}
