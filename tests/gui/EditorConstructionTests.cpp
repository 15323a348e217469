/*
 * Checks the state of an editor right after it is built from a document: size, colour, zoom,
 * extent, scroll bars, child components and popup windows. A test first calls load(), which writes
 * the document and prepares a processor on it, and then openEditor(), which builds the editor from
 * that processor. Results are read from the editor's members, from snapshot pixels and from engine
 * channels. The tests with widgets use a second fixture that swaps TestWidget creators into the
 * dispatch table before the test body runs, so they check placement and ownership without
 * depending on the real widget classes.
 */
#include "EditorFixture.h"

#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    // The tests below expect exactly these values back. A space alone separates caption and size,
    // while a comma separates size and colour, so both forms have to be read.
    const juce::String smallForm = "form caption(\"Probe\") size(400, 300), colour(20, 120, 200)";
}

using EditorConstruction = EditorFixture;

TEST_F (EditorConstruction, ReportsTheEditorOpenAndClosedAndTheScreenSize)
{
    load (smallForm);
    // Loading alone must leave the channel at 0, so that the 1 further down can only come from
    // opening the editor.
    EXPECT_EQ (channel ("IS_EDITOR_OPEN"), 0.0);

    openEditor();
    EXPECT_EQ (channel ("IS_EDITOR_OPEN"), 1.0);
    EXPECT_TRUE (processor->editorIsOpen);
    EXPECT_EQ (channel ("SCREEN_WIDTH"), 400.0);
    EXPECT_EQ (channel ("SCREEN_HEIGHT"), 300.0);

    closeEditor();
    EXPECT_EQ (channel ("IS_EDITOR_OPEN"), 0.0);
    EXPECT_FALSE (processor->editorIsOpen);

    // Opens a second editor on the same processor: closing must not leave the flag stuck at 0.
    openEditor();
    EXPECT_EQ (channel ("IS_EDITOR_OPEN"), 1.0);
}

TEST_F (EditorConstruction, ShowsAnEmptyFormOfTheDocumentsSizeAndColour)
{
    load (smallForm);
    auto& editor = openEditor();

    EXPECT_EQ (editor.getWidth(), 400);
    EXPECT_EQ (editor.getHeight(), 300);
    EXPECT_EQ (editor.getName(), "Probe");
    EXPECT_EQ (editor.form.getBounds(), juce::Rectangle<int> (0, 0, 400, 300));

    // The probes sit near the top left corner, in the middle and near the bottom right, where the
    // last pixel is (399, 299). With no widgets in the document, each of them must show the plain
    // form colour.
    const auto image = snapshot();
    for (const auto& point : { juce::Point<int> (1, 1), juce::Point<int> (200, 150), juce::Point<int> (398, 298) })
        EXPECT_EQ (image.getPixelAt (point.x, point.y), juce::Colour (20, 120, 200)) << point.toString();
}

TEST_F (EditorConstruction, ADocumentWithoutFormLeavesTheEditorAtFiftyByFifty)
{
    // With an empty GUI section nothing gives a size. The editor still has a width of 50, but the
    // extent stays 0 because it is not taken from that fallback.
    load ("");
    auto& editor = openEditor();

    EXPECT_EQ (editor.getWidth(), 50);
    EXPECT_EQ (editor.extentWidth, 0);
    EXPECT_EQ (editor.extentHeight, 0);
}

TEST_F (EditorConstruction, ZoomIndexScalesTheEditor)
{
    // Index and expected scale: 1 halves the editor, 3 is full size and 7 doubles it. An index of
    // -1 gives the same 1.0 as index 3.
    const std::pair<int, float> cases[] { { -1, 1.0f }, { 1, 0.5f }, { 3, 1.0f }, { 7, 2.0f } };

    for (const auto& [index, factor] : cases)
    {
        load (smallForm);
        // The index is set before the editor is made, so this covers the zoom applied on opening;
        // applyZoom() on an open editor has its own test.
        processor->zoomIndex = index;
        auto& editor = openEditor();
        EXPECT_FLOAT_EQ (editor.getTransform().mat00, factor) << index;
        EXPECT_FLOAT_EQ (editor.zoomFactor(), factor) << index;
        // The next round's load() replaces the processor, and the editor must be gone before its
        // processor is.
        closeEditor();
    }
}

TEST_F (EditorConstruction, ApplyZoomStoresTheIndexAndIgnoresIdsOutOfRange)
{
    load (smallForm);
    auto& editor = openEditor();

    editor.applyZoom (5);
    EXPECT_EQ (processor->zoomIndex, 5);
    EXPECT_FLOAT_EQ (editor.getTransform().mat00, 1.5f);

    editor.applyZoom (9);
    // The index 9 is stored as given, but the transform keeps the 1.5 that index 5 produced.
    EXPECT_EQ (processor->zoomIndex, 9);
    EXPECT_FLOAT_EQ (editor.getTransform().mat00, 1.5f);
}

//==============================================================================
class EditorWidgets : public EditorFixture
{
protected:
    // These swap the table rows before each test body and put the saved creators back on
    // destruction, which comes after TearDown() has closed the editor.
    ScopedWidgetCreator sliders { "rslider", TestWidget::creator() };
    ScopedWidgetCreator groups { "groupbox", TestWidget::creator() };
    ScopedWidgetCreator keyboards { "keyboard", TestWidget::creator() };
};

TEST_F (EditorWidgets, TheExtentEndsAtTheFurthestRightEdge)
{
    // The right edges are 220 + 100 = 320, 300 + 100 = 400 and 250 + 100 = 350. The furthest
    // belongs to the middle line, so using just the first or last widget would fail. The lowest
    // edge is 150 + 90 = 240, below the form's 200.
    load ("form size(300, 200), scrollbars(1)\n"
          "rslider bounds(220, 10, 100, 50), channel(\"a\")\n"
          "rslider bounds(300, 10, 100, 50), channel(\"b\")\n"
          "rslider bounds(250, 150, 100, 90), channel(\"c\")");
    auto& editor = openEditor();

    EXPECT_EQ (editor.extentWidth, 400);
    EXPECT_EQ (editor.extentHeight, 240);
    EXPECT_EQ (editor.form.getBounds(), juce::Rectangle<int> (0, 0, 400, 240));
    // Only the form component grows to the extent; the editor keeps the document's width of 300.
    EXPECT_EQ (editor.getWidth(), 300);
}

TEST_F (EditorWidgets, ScrollBarsFollowTheFormsSettingAndTheExtent)
{
    struct Case { const char* form; const char* widget; bool horizontal; bool vertical; };
    // In a 400 by 300 form, a right edge of 400 + 100 = 500 needs the horizontal bar and a bottom
    // edge of 250 + 100 = 350 the vertical one. The first two rows share a widget, so only
    // scrollbars(0) explains the missing bar.
    const Case cases[] {
        { "form size(400, 300), scrollbars(0)", "bounds(400, 10, 100, 50)", false, false },
        { "form size(400, 300), scrollbars(1)", "bounds(400, 10, 100, 50)", true, false },
        { "form size(400, 300), scrollbars(1)", "bounds(10, 250, 100, 100)", false, true },
        { "form size(400, 300), scrollbars(1)", "bounds(350, 250, 100, 100)", true, true },
        { "form size(400, 300), scrollbars(1)", "bounds(10, 10, 100, 100)", false, false },
    };

    for (const auto& each : cases)
    {
        load (juce::String (each.form) + "\nrslider " + each.widget + ", channel(\"wide\")");
        auto& editor = openEditor();
        EXPECT_EQ (editor.viewport->isHorizontalScrollBarShown(), each.horizontal) << each.form << each.widget;
        EXPECT_EQ (editor.viewport->isVerticalScrollBarShown(), each.vertical) << each.form << each.widget;
        EXPECT_EQ (editor.viewport->getHorizontalScrollBar().isVisible(), each.horizontal) << each.form << each.widget;
        closeEditor();
    }
}

TEST_F (EditorWidgets, WidgetsArePlacedShownOrHiddenAndListenedTo)
{
    // A row whose widget class does not exist yet makes nothing.
    const ScopedWidgetCreator noClass ("checkbox", {});
    // Four widget lines give two components: "hidden" is still made, just not visible, while
    // "unknown" and "noclass" are skipped without stopping the rest.
    load ("form size(400, 300)\n"
          "rslider bounds(10, 10, 60, 60), channel(\"shown\")\n"
          "rslider bounds(80, 10, 60, 60), channel(\"hidden\"), visible(0)\n"
          "hslider2 bounds(10, 80, 60, 60), channel(\"unknown\")\n"
          "checkbox bounds(10, 150, 60, 20), channel(\"noclass\")");
    auto& editor = openEditor();

    ASSERT_EQ (editor.widgetComponents.size(), 2);
    auto* shown = editor.findComponentByName ("shown");
    auto* hidden = editor.findComponentByName ("hidden");
    ASSERT_NE (shown, nullptr);
    ASSERT_NE (hidden, nullptr);
    EXPECT_EQ (shown->getParentComponent(), &editor.form);
    EXPECT_TRUE (shown->isVisible());
    EXPECT_FALSE (hidden->isVisible());
    EXPECT_EQ (shown->getBounds(), juce::Rectangle<int> (10, 10, 60, 60));
    EXPECT_EQ (editor.findComponentByName ("unknown"), nullptr);
    EXPECT_EQ (editor.findComponentByName ("noclass"), nullptr);

    EXPECT_EQ (editor.findWidgetNodeForComponent ("shown"), widget ("shown"));
    EXPECT_EQ (WidgetTree::getString (editor.findWidgetNodeForComponent ("form"), PropertyIds::type), "form");
    EXPECT_FALSE (editor.findWidgetNodeForComponent ("unknown").isValid());

    // The editor hears the widget's mouse.
    const juce::MouseEvent move (juce::Desktop::getInstance().getMainMouseSource(), { 30.0f, 40.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 shown, shown, juce::Time::getCurrentTime(), { 30.0f, 40.0f }, juce::Time::getCurrentTime(), 1, false);
    // The event is handed over directly, so no real pointer is needed. Its x of 30 is relative to
    // the widget, which starts at 10, hence the MOUSE_X of 40 in form coordinates.
    shown->mouseMove (move);
    editor.mouseMove (move);
    EXPECT_EQ (channel ("MOUSE_X"), 40.0);
    EXPECT_EQ (stringChannel ("CURRENT_WIDGET"), "shown");
}

TEST_F (EditorWidgets, AWidgetSitsInAPlantParentMadeBeforeIt)
{
    // Widgets are made in document order. "early" names a parent that does not exist yet and lands
    // on the form; "late" has the same bounds and parent but finds the plant made.
    load ("form size(400, 300)\n"
          "rslider bounds(5, 5, 20, 20), channel(\"early\"), parent(\"plant\")\n"
          "groupbox bounds(100, 100, 200, 150), channel(\"plant\")\n"
          "rslider bounds(5, 5, 20, 20), channel(\"late\"), parent(\"plant\")");
    auto& editor = openEditor();

    EXPECT_EQ (editor.findComponentByName ("early")->getParentComponent(), &editor.form);
    EXPECT_EQ (editor.findComponentByName ("late")->getParentComponent(), editor.findComponentByName ("plant"));
}

TEST_F (EditorWidgets, OnlyTheFirstKeyboardGetsAComponent)
{
    load ("form size(400, 300)\n"
          "keyboard bounds(0, 200, 400, 100), channel(\"keys1\")\n"
          "keyboard bounds(0, 200, 400, 100), channel(\"keys2\")");
    auto& editor = openEditor();

    EXPECT_NE (editor.findComponentByName ("keys1"), nullptr);
    EXPECT_EQ (editor.findComponentByName ("keys2"), nullptr);
    closeEditor();

    // The count belongs to the editor: the next one makes its keyboard again.
    EXPECT_NE (openEditor().findComponentByName ("keys1"), nullptr);
}

TEST_F (EditorWidgets, APopupWidgetSitsInItsOwnHiddenWindow)
{
    load ("form size(400, 300), colour(10, 20, 30)\n"
          "groupbox bounds(10, 10, 200, 100), channel(\"panel\"), text(\"Settings\"), popup(1)\n"
          "groupbox bounds(10, 120, 200, 100), channel(\"inline\")");
    auto& editor = openEditor();

    // Must hold before the first window is taken below. The inline groupbox adds no window of its
    // own.
    ASSERT_EQ (editor.popupWindows.size(), 1);
    auto& window = *editor.popupWindows[0];
    auto* panel = editor.findComponentByName ("panel");
    EXPECT_EQ (window.getContentComponent(), panel);
    EXPECT_NE (panel->getParentComponent(), &editor.form);
    EXPECT_FALSE (window.isVisible());
    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_EQ (window.getName(), "panel");
    EXPECT_EQ (window.backgroundColour, juce::Colour (10, 20, 30));
    EXPECT_EQ (editor.findComponentByName ("inline")->getParentComponent(), &editor.form);

    // The window starts hidden, so it is shown first to give the close button something to do.
    // Closing hides it and also writes visible 0 to the widget's node, keeping the tree in step
    // with the screen.
    window.setVisible (true);
    window.closeButtonPressed();
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (WidgetTree::getNumber (widget ("panel"), PropertyIds::visible), 0.0f);
}
