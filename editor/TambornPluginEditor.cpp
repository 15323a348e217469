/*
 * Builds the editor's panel from the processor's widget tree and manages its size, scrolling, zoom
 * and OpenGL context. The constructor nests the form in a container inside a viewport, fills the
 * form through buildWidgets() and then reports the editor as open on a control channel.
 * configureForm() sets the extents that resized() reads to lay out the panel, while the editor's
 * own bounds decide how much of it shows. The zoom index is kept in the processor, so it outlasts
 * this editor, and is applied as a scale over the whole editor.
 */
#include "TambornPluginEditor.h"

#include <Vocabulary.h>
#include <WidgetTree.h>

TambornPluginEditor::ViewportContainer::ViewportContainer()
    : juce::Component ("TambornViewportComponent")
{
    setInterceptsMouseClicks (false, true);
}

void TambornPluginEditor::ViewportContainer::paint (juce::Graphics&) {}

TambornPluginEditor::TambornPluginEditor (TambornPluginProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processor (owner)
{
    setLookAndFeel (&sharedLookAndFeel->lookAndFeel);
    setName ("PluginEditor");
    processor.editorIsOpen = true;
    customTypeface = processor.customTypeface;
    customFontFileName = processor.customFontFile;
    rowCounts.assign (widgetRows().size(), 0);

    viewportContainer = std::make_unique<ViewportContainer>();
    addAndMakeVisible (*viewportContainer);

    viewport = std::make_unique<juce::Viewport>();
    addAndMakeVisible (*viewport);
    // Moves the container from the editor into the viewport; false leaves its ownership with
    // viewportContainer.
    viewport->setViewedComponent (viewportContainer.get(), false);
    viewport->setScrollBarsShown (false, false);

    form.setInterceptsMouseClicks (true, true);
    form.addMouseListener (this, false);
    // A change of size calls resized() at once, and that dereferences viewport and
    // viewportContainer, so both must exist before this line.
    setSize (50, 50);
    form.addKeyListener (this);
    setWantsKeyboardFocus (false);

    // The form joins the editor once it is filled: a repaint while a widget is placed then
    // stops at the form rather than climbing through the viewport to the editor.
    buildWidgets (processor.widgetTree);
    viewportContainer->addAndMakeVisible (form);
    if (processor.documentNotFoundText.isNotEmpty())
        showMissingDocument (processor.documentNotFoundText);
    // Called directly because setSize() skips resized() when the size is unchanged, as for a 50 by
    // 50 form, and because placing widgets may have grown the extents since.
    resized();
    writeControlChannel (ReservedChannels::IS_EDITOR_OPEN, 1.0f);

    if (processor.zoomIndex != -1)
    {
        setScaleFactor (zoomFactor());
        resized();
    }
}

TambornPluginEditor::~TambornPluginEditor()
{
    setLookAndFeel (nullptr);
    // The windows go before the widgets: their destructors release content that widgetComponents
    // owns and that must still be alive.
    popupWindows.clear();
    // Detached first, so that a repaint while a widget tears down stops at the form.
    viewportContainer->removeChildComponent (&form);
    widgetComponents.clear();
    processor.editorIsOpen = false;
    detachOpenGLContext();
    writeControlChannel (ReservedChannels::IS_EDITOR_OPEN, 0.0f);
    form.removeMouseListener (this);
    form.removeKeyListener (this);
}

void TambornPluginEditor::buildWidgets (juce::ValueTree tree)
{
    widgetComponents.clear();

    for (auto node : tree)
    {
        if (WidgetTree::getString (node, PropertyIds::type) == WidgetTypes::form)
            configureForm (node);
        else
            createWidgetForNode (node);
    }
}

void TambornPluginEditor::configureForm (juce::ValueTree formNode)
{
    caption = WidgetTree::getString (formNode, PropertyIds::caption);
    setName (caption);

    const auto width = WidgetTree::getNumber (formNode, PropertyIds::width);
    const auto height = WidgetTree::getNumber (formNode, PropertyIds::height);
    scrollbarsEnabled = WidgetTree::getNumber (formNode, PropertyIds::scrollbars) != 0.0f;

    form.setWidgetTree (formNode);
    form.setName (WidgetTree::getString (formNode, PropertyIds::name));
    formStyleText = WidgetTree::getString (formNode, PropertyIds::style);

    // The hex digits are read as alpha, red, green, blue: "ff102030" is opaque, while "102030" has
    // alpha 0 and is fully transparent.
    formColour = juce::Colour (static_cast<juce::uint32> (WidgetTree::getString (formNode, PropertyIds::colour).getHexValue64()));
    form.backgroundColour = formColour;

    // Assigned before setSize(), whose resized() reads them. This overwrites any growth from
    // widgets placed earlier, so the form node has to precede them.
    extentWidth = static_cast<int> (width);
    extentHeight = static_cast<int> (height);
    setSize (extentWidth, extentHeight);

    // setWidgetTree() has already recorded openGL as applied, so no later property change would
    // make this first attachment.
    if (WidgetTree::getNumber (formNode, PropertyIds::openGL) == 1.0f)
        attachOpenGLContext();

    repaint();
}

void TambornPluginEditor::showMissingDocument (const juce::String& message)
{
    // Wide enough for the long paths a bundle's folders give, wrapped past that.
    constexpr float widest = 900.0f;
    juce::AttributedString text;
    text.append (message, juce::Font (16.0f), juce::Colours::white);
    text.setWordWrap (juce::AttributedString::byWord);
    missingDocumentLayout.createLayout (text, widest);

    float width = 0.0f;
    for (int i = 0; i < missingDocumentLayout.getNumLines(); ++i)
        width = juce::jmax (width, missingDocumentLayout.getLine (i).getLineBoundsX().getEnd());

    // Rounded up so that the text keeps its full width inside the margins: a widest line ending at
    // 310.4 gives 311 + 2 * 16 = 343 pixels.
    setSize (juce::roundToInt (std::ceil (width)) + 2 * missingDocumentMargin,
             juce::roundToInt (std::ceil (missingDocumentLayout.getHeight())) + 2 * missingDocumentMargin);
}

void TambornPluginEditor::paint (juce::Graphics& g)
{
    if (missingDocumentLayout.getNumLines() == 0)
        return;

    g.fillAll (juce::Colour (0xff3a1f1f));
    missingDocumentLayout.draw (g, getLocalBounds().reduced (missingDocumentMargin).toFloat());
}

void TambornPluginEditor::resized()
{
    writeControlChannel (ReservedChannels::SCREEN_WIDTH, static_cast<float> (getWidth()));
    writeControlChannel (ReservedChannels::SCREEN_HEIGHT, static_cast<float> (getHeight()));

    viewportContainer->setBounds (0, 0, extentWidth, extentHeight);
    form.setBounds (0, 0, extentWidth, extentHeight);
    viewport->setBounds (getLocalBounds());

    if (! scrollbarsEnabled)
    {
        viewport->setScrollBarsShown (false, false);
        return;
    }

    // The first argument of setScrollBarsShown() is the vertical bar, the second the horizontal.
    // An 800 by 600 extent in a 600 by 700 viewport is only wider, so it gets (false, true).
    const auto wider = extentWidth > viewport->getWidth();
    const auto taller = extentHeight > viewport->getHeight();

    if (wider)
        viewport->setScrollBarsShown (taller, true);
    else if (taller)
        viewport->setScrollBarsShown (true, false);
}

// The stored index counts from 1: 5 picks zoomFactors[4], which is 1.5. Anything outside 1 to 7,
// including the unset -1, gives 1.
float TambornPluginEditor::zoomFactor() const
{
    const auto index = processor.zoomIndex - 1;
    return juce::isPositiveAndBelow (index, static_cast<int> (zoomFactors.size())) ? zoomFactors[static_cast<size_t> (index)] : 1.0f;
}

void TambornPluginEditor::applyZoom (int zoomId)
{
    // Stored even when out of range, though only 1 to 7 changes the scale here.
    processor.zoomIndex = zoomId;

    if (juce::isPositiveAndBelow (zoomId - 1, static_cast<int> (zoomFactors.size())))
    {
        setScaleFactor (zoomFactor());
        resized();
    }
}

void TambornPluginEditor::attachOpenGLContext()
{
    if (openGLContext.isAttached())
        openGLContext.detach();

    if (getCachedComponentImage() == nullptr)
        setBufferedToImage (true);

    // Multisampling has to be chosen before attachTo(). During construction the editor has no
    // parent yet, so the top-level component is the editor itself.
    openGLContext.setContinuousRepainting (true);
    openGLContext.setMultisamplingEnabled (true);
    // Without a display or a GL driver the context never comes up, and the component
    // goes on drawing through the software renderer.
    openGLContext.attachTo (*getTopLevelComponent());
    openGLContext.setImageCacheSize (64);
    repaint();
    openGLAttached = true;
}

void TambornPluginEditor::detachOpenGLContext()
{
    openGLAttached = false;
    setCachedComponentImage (nullptr);
    openGLContext.detach();
}

// Tells whether attachment was requested, not whether a context came up: attachOpenGLContext()
// sets the flag in either case.
bool TambornPluginEditor::isOpenGLAttached() { return openGLAttached; }

bool TambornPluginEditor::engineExists() const
{
    return processor.csound != nullptr;
}
