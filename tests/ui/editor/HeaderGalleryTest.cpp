// Pictures for a person to look at: the header on its backdrop, the About and the Help overlay over the
// window, in every skin and language ("header/<skin>/<language>/<picture>.png" in the build folder's
// gallery). Each picture is checked for the colours it must show.

#include "HeaderFixture.h"

using namespace solvantrix;
using header_test::HeaderFixture;

TEST_F (HeaderFixture, GalleryOfTheHeaderAndTheOverlaysInEverySkinAndLanguage)
{
    presets().loadPreset (5);
    processor->getLevels().inputPeak[0].store (0.05f);
    processor->getLevels().outputPeak[0].store (0.2f);

    for (int skin = 0; skin < numSkins; ++skin)
    {
        for (const auto* language : { "en", "es", "ru" })
        {
            SCOPED_TRACE (juce::String (skin) + " " + language);
            applySkin (skin);
            nimbra::text::setLanguage (language);
            tickAll(); // rebuilt in the new skin and language
            header().tick();
            const auto folder = "header/" + ui_test::skinFolder (skin) + "/" + language + "/";
            auto& canvas = editor->getCanvas();

            const auto bar = canvas.createComponentSnapshot (header().getBounds(), true, 1.0f);
            EXPECT_TRUE (ui_test::saveToGallery (bar, folder + "header.png"));
            // The pill in boxFill over the glass and the logo's gradient from accent.
            EXPECT_GT (ui_test::countNear (bar, currentPalette.accent, 40), 20);

            auto* about = editor->getAboutOverlay();
            about->setVisible (true);
            const auto aboutImage = ui_test::snapshot (canvas);
            EXPECT_TRUE (ui_test::saveToGallery (aboutImage, folder + "about.png"));
            EXPECT_FALSE (
                ui_test::near (ui_test::pixel (aboutImage, 700, 600), ui_test::pixel (aboutImage, 10, 10), 2));
            about->setVisible (false);

            auto* help = editor->getHelpOverlay();
            help->showGuide();
            const auto helpImage = ui_test::snapshot (canvas);
            EXPECT_TRUE (ui_test::saveToGallery (helpImage, folder + "help.png"));
            EXPECT_FALSE (ui_test::sameBytes (helpImage, aboutImage));
            help->setVisible (false);
        }
    }
}
