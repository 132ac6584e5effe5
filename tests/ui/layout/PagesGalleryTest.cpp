// Pictures of the real canvas at scale 1 for a person to look at: every page in every skin and language,
// and the full-screen form of the six pages that are not full by default. Written into the build folder's
// gallery ("pages/<skin>/<language>/<page>.png").

#include "editor/BuiltEditor.h"

using namespace solvantrix;
using namespace built_editor;

TEST (PagesGallery, EveryPageInEverySkinAndLanguage)
{
    EditorFixture fixture;
    ui_test::writeSettings ({ { "presetPanel", "1" } });
    fixture.open (Instance::standaloneMain);
    auto& editor = *fixture.editor;
    auto* pages = editor.getModulePages();
    ASSERT_NE (pages, nullptr);

    for (int skin = 0; skin < numSkins; ++skin)
    {
        for (const auto* language : { "en", "es", "ru" })
        {
            applySkin (skin);
            nimbra::text::setLanguage (language);
            fixture.tick(); // rebuilds in the new skin and language
            pages = editor.getModulePages();

            juce::Image previous;
            for (size_t i = 0; i < pages->getPages().size(); ++i)
            {
                pages->selectPage ((int)i);
                const auto image = ui_test::snapshot (editor.getCanvas());
                EXPECT_EQ (image.getWidth(), 1440);
                const auto name = pages->getPages()[i].key;
                EXPECT_TRUE (ui_test::saveToGallery (image, "pages/" + ui_test::skinFolder (skin) + "/" + language +
                                                                "/" + name + ".png"));
                // Each page shows something of its own.
                if (previous.isValid())
                {
                    EXPECT_FALSE (ui_test::sameBytes (image, previous)) << name;
                }
                previous = image;
            }
        }
    }

    applySkin (0);
    nimbra::text::setLanguage ("en");
    fixture.tick();
    pages = editor.getModulePages();
    for (size_t i = 0; i < pages->getPages().size(); ++i)
    {
        if (pages->getPages()[i].fullByDefault)
            continue;
        pages->selectPage ((int)i);
        pages->toggleFullScreen (true);
        EXPECT_TRUE (ui_test::saveToGallery (ui_test::snapshot (editor.getCanvas()),
                                             "pages/full-screen/" + pages->getPages()[i].key + ".png"));
        pages->toggleFullScreen (false);
    }

    fixture.close();
}
