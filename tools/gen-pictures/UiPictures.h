// The screens' pictures, drawn procedurally (plus two emoji): panels and frames for 9-slice
// stretching, coins, stars, locks, switches' icons, the joystick, progress cells and hint art.
// White pictures are meant to be tinted in code; coloured ones are finished art.
#pragma once

#include <string>
#include <vector>

#include "EmojiFont.h"
#include "Image.h"

namespace pictures {

struct UiPicture {
    std::string name;  // file stem under ui/
    Image image;
    int slice = 0;  // 9-slice border on every side in pixels; 0 when the picture is not stretched
    bool tintable = false;
};

// Every UI picture; `error` names the first emoji that could not be drawn (the list is then empty).
std::vector<UiPicture> DrawUiPictures(const EmojiFont& font, std::string& error);

}  // namespace pictures
