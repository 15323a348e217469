#include "../BoundedChild.h"
#include "../DamagedFonts.h"
#include "../SamePixels.h"
#include "EditorFixture.h"
#include "WidgetTestHelpers.h"

#include <TambornButton.h>
#include <TambornComboBox.h>
#include <TambornSlider.h>

namespace
{
    const juce::File serifFace ("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");

    /** Replaces every occurrence of from (ASCII and UTF-16BE, as font name tables hold them)
        by to, which has the same length. */
    void renameFamily (juce::MemoryBlock& data, const juce::String& from, const juce::String& to)
    {
        const auto replaceAll = [&data] (const std::string& a, const std::string& b)
        {
            auto* bytes = static_cast<char*> (data.getData());
            const std::string_view text (bytes, data.getSize());

            for (auto at = text.find (a); at != std::string_view::npos; at = text.find (a, at + a.size()))
                std::copy (b.begin(), b.end(), bytes + at);
        };

        const auto wide = [] (const juce::String& text)
        {
            std::string result;
            for (auto character : text)
                result += { '\0', static_cast<char> (character) };
            return result;
        };

        replaceAll (from.toStdString(), to.toStdString());
        replaceAll (wide (from), wide (to));
    }

    juce::Image drawn (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    int brightPixels (const juce::Image& image)
    {
        auto count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
        return count;
    }

    juce::Image textIn (const juce::Font& font)
    {
        juce::Image image (juce::Image::RGB, 120, 30, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText ("Megafig", image.getBounds(), juce::Justification::centredLeft);
        return image;
    }
}

/** A document whose typeface file sits beside it under a name of its own, and whose family
    no installed font has, so that nothing can find the face again by its name. */
class DocumentTypeface : public EditorFixture
{
protected:
    void SetUp() override
    {
        juce::MemoryBlock data;
        if (! serifFace.loadFileAsData (data))
            GTEST_SKIP() << "no DejaVu Serif installed";

        renameFamily (data, "DejaVu", "Quokka");
        ASSERT_TRUE (scratch.folder.getChildFile ("Body.ttf").replaceWithData (data.getData(), data.getSize()));
    }

    /** The flat button "probe" drawn in a document with the form line and the lines before it. */
    juce::Image probeAfter (const juce::String& formExtra, const juce::String& linesBefore)
    {
        load ("form size(300, 200)" + formExtra + "\n" + linesBefore
              + "button bounds(10, 100, 120, 30), channel(\"probe\"), style(\"flat\"), fontStyle(\"plain\"), text(\"Megafig\")");
        renderBlocks (2);
        runMessageLoopFor (20);
        auto image = drawn (findWidget<TambornButton> (openEditor(), "probe"));
        closeEditor();
        return image;
    }

    static constexpr const char* typeface = ", typeface(\"Body.ttf\")";
    static constexpr const char* boldButton = "button bounds(10, 10, 120, 30), channel(\"loud\"), style(\"flat\"), fontStyle(\"bold\"), text(\"Megafig\")\n";
};

TEST_F (DocumentTypeface, ABoldFlatButtonLeavesTheFaceToTheWidgetsBuiltAfterIt)
{
    const auto alone = probeAfter (typeface, {});
    const auto sans = probeAfter ({}, {});
    ASSERT_FALSE (samePixels (alone, sans)) << "the document's face draws unlike the default sans";

    // Twice: a reopened editor builds the widgets again from the same document font.
    for (int round = 0; round < 2; ++round)
        EXPECT_TRUE (samePixels (probeAfter (typeface, boldButton), alone)) << round;
}

TEST_F (DocumentTypeface, BoldIsTheDocumentsFaceDrawnBold)
{
    const auto line = juce::String (boldButton);
    const auto boldIn = [this, &line] (const juce::String& formExtra)
    {
        load ("form size(300, 200)" + formExtra + "\n" + line);
        renderBlocks (2);
        auto image = drawn (findWidget<TambornButton> (openEditor(), "loud"));
        closeEditor();
        return image;
    };

    const auto bold = boldIn (typeface);
    EXPECT_FALSE (samePixels (bold, boldIn ({}))) << "not the default sans bold";
    EXPECT_FALSE (samePixels (bold, probeAfter (typeface, {}))) << "not the plain face";

    // Bold covers more of the button than plain.
    EXPECT_GT (brightPixels (bold), brightPixels (probeAfter (typeface, {})));
}

TEST_F (DocumentTypeface, AFlatSlidersValuePopupKeepsTheFace)
{
    load (juce::String ("form size(300, 200)") + typeface + "\nhslider bounds(10, 10, 200, 30), channel(\"gain\"), style(\"flat\")\n");
    renderBlocks (2);

    for (int round = 0; round < 2; ++round)
    {
        auto& inner = findWidget<TambornSlider> (openEditor(), "gain").slider;

        // The popup font stays with the slider, so the second popup starts from the first's.
        for (int popup = 0; popup < 2; ++popup)
        {
            const auto font = inner.getLookAndFeel().getSliderPopupFont (inner);
            EXPECT_TRUE (font.isBold());
            const auto text = textIn (font);
            EXPECT_GT (brightPixels (text), 100) << round;
            EXPECT_FALSE (samePixels (text, textIn (juce::Font (15.0f, juce::Font::bold)))) << round;
        }

        closeEditor();
        renderBlocks (2);
    }
}

TEST_F (DocumentTypeface, AComboBoxShowsItsItemInTheFaceOnceTheEditorShows)
{
    const auto boxIn = [this] (const juce::String& formExtra)
    {
        load ("form size(300, 200)" + formExtra + "\ncombobox bounds(10, 10, 160, 30), channel(\"pick\"), text(\"Megafig\", \"Two\"), value(1)");
        renderBlocks (2);
        auto& editor = openEditor();
        // On the desktop, as in a host, the box meets the hierarchy changes a shown editor goes through.
        editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor.setVisible (true);
        runMessageLoopFor (50);
        auto image = drawn (findWidget<TambornComboBox> (editor, "pick"));
        editor.removeFromDesktop();
        closeEditor();
        return image;
    };

    const auto sans = boxIn ({});
    for (int round = 0; round < 2; ++round)
    {
        const auto face = boxIn (typeface);
        EXPECT_GT (brightPixels (face), 20) << round;
        EXPECT_FALSE (samePixels (face, sans)) << "the item is drawn in the document's face, round " << round;
    }
}

TEST_F (DocumentTypeface, AHorizontalSlidersCaptionIsWholeInTheFace)
{
    struct Case { const char* line; const char* widget; };
    const Case cases[] {
        { "hslider bounds(10, 10, 360, 30), channel(\"gain\")", "gain" },
        { "hslider bounds(10, 10, 360, 30), channel(\"gain\"), style(\"flat\")", "gain" },
        { "hrange bounds(10, 10, 360, 30), channel(\"low\", \"high\")", "low" },
    };

    for (const auto& [line, widgetName] : cases)
    {
        // Narrow glyphs that a wider font would cut, and wide ones that it would squeeze.
        for (const auto* caption : { "iiiiiiii", "WWWWWWWW" })
        {
            load (juce::String ("form size(400, 100)") + typeface + "\n" + line + ", textColour(255, 255, 255), text(\"" + caption + "\")");
            renderBlocks (2);

            for (int round = 0; round < 2; ++round)
            {
                auto& widget = *openEditor().findComponentByName (widgetName);
                runMessageLoopFor (20);
                const auto trace = juce::String (line) + ", " + caption + ", round " + juce::String (round);

                juce::Label* label = nullptr;
                for (auto* child : widget.getChildren())
                    if (auto* candidate = dynamic_cast<juce::Label*> (child); candidate != nullptr && candidate->getText() == caption)
                        label = candidate;
                ASSERT_NE (label, nullptr) << trace;

                // The same label with room to spare draws the caption whole, and nothing past the room it was given.
                const auto shown = drawn (*label);
                label->setSize (label->getWidth() + 200, label->getHeight());
                const auto whole = drawn (*label);
                const auto room = shown.getBounds();

                EXPECT_GT (brightPixels (shown), 20) << trace;
                EXPECT_TRUE (samePixels (shown, whole.getClippedImage (room))) << trace;
                EXPECT_EQ (brightPixels (whole.getClippedImage (room.withX (room.getRight()).withWidth (200))), 0) << trace;
                closeEditor();
            }
        }
    }
}

/** Every widget that takes the document's typeface, on a file that is no font: the editor
    draws as with no typeface, opened twice, and also when the file goes bad while the editor
    shows the document with live reload. */
class DamagedDocumentTypeface : public EditorFixture
{
protected:
    juce::String documentWith (const juce::String& formExtra, const juce::String& editorFace)
    {
        return "form size(300, 200), colour(0, 0, 0)" + formExtra + " autoUpdate()\n"
               "label bounds(10, 10, 120, 30), channel(\"title\"), text(\"Megafig\")\n"
               "listbox bounds(10, 50, 120, 60), channel(\"pick\"), items(\"Megafig\", \"Two\")\n"
               "texteditor bounds(150, 10, 120, 30), channel(\"words\"), text(\"Megafig\")" + editorFace + "\n"
               "button bounds(150, 60, 120, 30), channel(\"go\"), style(\"flat\"), text(\"Megafig\")";
    }

    juce::String documentNaming (const juce::String& fontName)
    {
        return documentWith (", typeface(\"" + fontName + "\")", ", typeface(\"" + fontName + "\")");
    }

    int linesNaming (const juce::File& file)
    {
        auto count = 0;
        for (const auto& line : juce::StringArray::fromLines (processor->drainConsoleMessages()))
            count += line.contains (file.getFullPathName()) && line.contains ("default face") ? 1 : 0;
        return count;
    }

    void writeFont (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }

    void SetUp() override
    {
        if (! serifFace.loadFileAsData (font))
            GTEST_SKIP() << "no DejaVu Serif installed";
    }

    /** The editor of the same document without a typeface. */
    juce::Image drawnWithoutTypeface()
    {
        load (documentWith ({}, {}));
        auto image = openAndSnapshot();
        closeEditor();
        return image;
    }

    juce::MemoryBlock font;
};

TEST_F (DamagedDocumentTypeface, EachWidgetDrawsTheDefaultFaceAndTheConsoleSaysWhy)
{
    inBoundedChild ([this]
    {
        const auto plain = drawnWithoutTypeface();

        for (const auto& damaged : DamagedFonts::from (font))
        {
            SCOPED_TRACE (damaged.name);
            const auto file = scratch.folder.getChildFile (damaged.name);
            writeFont (file, damaged.bytes);
            load (documentNaming (damaged.name));

            // The form's line comes with the load, the text editor's with each opening.
            for (int round = 1; round <= 2; ++round)
            {
                EXPECT_TRUE (samePixels (openAndSnapshot(), plain)) << round;
                EXPECT_EQ (linesNaming (file), round == 1 ? 2 : 1) << round;
                closeEditor();
            }
        }
    });
}

TEST_F (DamagedDocumentTypeface, AFontThatGoesBadUnderLiveReloadGivesWayToTheDefaultFace)
{
    inBoundedChild ([this]
    {
        const auto plain = drawnWithoutTypeface();

        const auto file = scratch.folder.getChildFile ("Body.ttf");
        writeFont (file, font);
        load (documentNaming ("Body.ttf"));
        ASSERT_FALSE (samePixels (openAndSnapshot(), plain)) << "the whole font draws unlike the default face";

        // With the editor open the font is cut, and the document saved again.
        writeFont (file, juce::MemoryBlock (font.getData(), font.getSize() / 2));
        document.replaceWithText (document.loadFileAsString() + "\n");
        document.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5.0));
        processor->drainConsoleMessages();
        for (int tick = 0; tick <= 501; ++tick)
            processor->timerCallback();

        renderAndRefresh();
        EXPECT_GE (linesNaming (file), 1);
        closeEditor();
        EXPECT_TRUE (samePixels (openAndSnapshot(), plain));
    });
}
