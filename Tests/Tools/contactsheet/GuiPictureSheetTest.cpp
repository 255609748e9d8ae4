// A contact sheet of every GUI picture the build made and of its fonts' pages, decoded by the GUI's own
// image loader from the data as the game reads it. It fails only when a picture does not load; how the
// pictures look is for the person who opens the sheet.

#include "ContactSheet.h"

namespace
{

using namespace contactsheet;

class GuiPictureSheet : public rendertest::RendererTest
{
};

TEST_F(GuiPictureSheet, EveryGuiPictureLoadsAndLandsOnTheSheet)
{
    // The pictures of the GUI's images and the pages of its baked fonts, which are written loose.
    std::vector<std::string> names = namesUnder(kBuilt, "images", {".png", ".tga", ".jpg"});
    ASSERT_FALSE(names.empty()) << "no pictures under " << (kBuilt / "images");
    const std::vector<std::string> pages = namesUnder(kData, "fonts", {".png"});
    ASSERT_FALSE(pages.empty()) << "no font pages under " << (kData / "fonts");
    names.insert(names.end(), pages.begin(), pages.end());
    Gui gui;
    ASSERT_TRUE(gui.data().archiveOpened());
    ASSERT_GT(gui.text("0").width, 1) << "the label font does not load";

    constexpr int kColumns = 8;
    Sheet sheet(int(names.size()), kColumns, 224, 168, 3);
    Legend legend;
    for (size_t i = 0; i < names.size(); ++i)
    {
        const std::string& name = names[i];
        Tovk::cImage* image = gui.image(name);
        ASSERT_TRUE(image && image->isLoaded()) << name << " does not load";
        const Pixels pixels = Gui::pixelsOf(*image);
        ASSERT_GT(pixels.width * pixels.height, 0) << name;
        const int number = int(i) + 1;
        std::string shortName = fs::path(name).replace_extension().string();
        if (shortName.rfind("images/", 0) == 0)
            shortName = shortName.substr(7);
        sheet.picture(int(i), pixels, true);
        sheet.label(int(i), gui.text(std::to_string(number) + " " + shortName));
        legend.add(number, name, std::to_string(pixels.width) + "x" + std::to_string(pixels.height));
    }
    const fs::path png = sheetFolder() / "gui-pictures.png";
    ASSERT_TRUE(sheet.writePng(png));
    ASSERT_TRUE(legend.write(sheetFolder() / "gui-pictures.txt"));
    std::cout << "GUI pictures' contact sheet: " << png.string() << " (legend beside it)\n";
}

} // namespace
