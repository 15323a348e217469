/*
 * Paints a picture, a shape or a line from the properties of a node. The constructor and
 * valueTreePropertyChanged load what the node names into members, and paint picks among them at
 * each repaint, falling through to the next choice when one is not available. The shader is the
 * exception: it is compiled while painting, since that needs a current OpenGL context. Resizing
 * depends on the reference size, the one the children were last laid out for, which
 * rescaleChildren moves on after each pass.
 */
#include "TambornImage.h"

#include <EditorServices.h>
#include <PictureLoader.h>
#include <SvgPictures.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    juce::Colour colourProperty (juce::ValueTree node, const juce::Identifier& property)
    {
        return juce::Colour::fromString (WidgetTree::getString (node, property));
    }

    /** Children are laid out again only for sizes of at least this much. */
    constexpr float minimumParentSide = 30.0f;
}

TambornImage::TambornImage (juce::ValueTree widgetNode, EditorServices& editor, bool isLine)
    : TambornWidgetBase (&editor),
      node (widgetNode),
      lineMode (isLine)
{
    readShapeAndCrop();
    cornerSize = WidgetTree::getNumber (node, PropertyIds::corners);
    isParent = WidgetTree::getNumber (node, PropertyIds::isparent) != 0.0f;
    shaderText = WidgetTree::getString (node, PropertyIds::glShader);
    // The children count as laid out for this size, so the first resize is measured against it.
    referenceWidth = WidgetTree::getNumber (node, PropertyIds::width);
    referenceHeight = WidgetTree::getNumber (node, PropertyIds::height);

    node.addListener (this);
    loadInlineSvg();
    loadPicture();
    // Before the common properties, which take the clicks of an inactive image.
    setInterceptsMouseClicks (static_cast<int> (WidgetTree::getNumber (node, PropertyIds::mouseInteraction)) != 0, true);
    applyCommonProperties (*this, node);
}

TambornImage::~TambornImage()
{
    node.removeListener (this);
}

void TambornImage::readShapeAndCrop()
{
    shape = WidgetTree::getString (node, PropertyIds::shape);
    outlineThickness = static_cast<int> (WidgetTree::getNumber (node, PropertyIds::outlineThickness));
    outlineColour = colourProperty (node, PropertyIds::outlineColour);
    fillColour = colourProperty (node, PropertyIds::colour);
    cropX = WidgetTree::getNumber (node, PropertyIds::cropX);
    cropY = WidgetTree::getNumber (node, PropertyIds::cropY);
    cropWidth = WidgetTree::getNumber (node, PropertyIds::cropWidth);
    cropHeight = WidgetTree::getNumber (node, PropertyIds::cropHeight);
}

void TambornImage::loadPicture()
{
    const auto fileText = WidgetTree::getString (node, PropertyIds::file);
    if (fileText.isEmpty())
        return;

    juce::MemoryOutputStream decoded;
    // The text is tried as Base64 first. A name such as "knob.png" fails here because the dot is
    // outside the Base64 alphabet, and it then goes on to the file branch.
    if (juce::Base64::convertFromBase64 (decoded, fileText))
    {
        // Shared under the text itself: another text never meets this picture.
        auto outcome = PictureLoader::Outcome::decoded;
        picture = PictureLoader::decodeShared (decoded.getData(), decoded.getDataSize(), fileText.hashCode64(), &outcome);
        if (! picture.isValid())
            reportPicture (node, "given as Base64 text", outcome);
        return;
    }

    const auto documentPath = WidgetTree::getString (node, PropertyIds::csdfile);
    // Relative names start at the document's folder: "img/bg.png" named in "/a/b/synth.csd" gives
    // "/a/b/img/bg.png". An absolute path is taken as it stands, since getChildFile returns it
    // unchanged.
    const auto base = documentPath.isEmpty() ? juce::File::getCurrentWorkingDirectory()
                                             : juce::File (documentPath).getParentDirectory();
    imageFile = base.getChildFile (fileText);

    if (! imageFile.existsAsFile())
    {
        reportPicture (node, imageFile.getFullPathName(), PictureLoader::Outcome::missing);
        return;
    }

    // An SVG file is drawn as such when painted.
    if (imageFile.hasFileExtension ("svg"))
    {
        // Drops an earlier raster picture, which paint would otherwise show if the SVG cannot be
        // drawn. The SVG is parsed here just to report a failure; paint asks for it again without
        // an outcome.
        picture = {};
        auto outcome = PictureLoader::Outcome::decoded;
        if (SvgPictures::fromFile (imageFile, &outcome) == nullptr)
            reportPicture (node, imageFile.getFullPathName(), outcome);
        return;
    }

    auto outcome = PictureLoader::Outcome::decoded;
    picture = PictureLoader::loadFile (imageFile, &outcome);
    if (! picture.isValid())
        reportPicture (node, imageFile.getFullPathName(), outcome);
}

juce::String TambornImage::inlineSvgText (juce::ValueTree widgetNode)
{
    const auto element = WidgetTree::getString (widgetNode, PropertyIds::svgElement);
    if (element.isEmpty())
        return {};

    // A node of width 200 and height 100 gets the view box "0 0 200 100", so one SVG unit stands
    // for one pixel of the widget's size.
    return "<svg viewBox=\"0 0 " + WidgetTree::getString (widgetNode, PropertyIds::width) + " "
           + WidgetTree::getString (widgetNode, PropertyIds::height) + "\">" + element + "\n</svg>";
}

void TambornImage::rescaleChildren()
{
    const auto width = WidgetTree::getNumber (node, PropertyIds::width);
    const auto height = WidgetTree::getNumber (node, PropertyIds::height);

    // A refused size leaves the reference alone. Going from 200 wide to 20 and then to 300 skips
    // the middle step and scales by 300 / 200 = 1.5, so the children are not crushed to nothing on
    // the way. The reference checks also keep the divisions below from dividing by zero.
    if (width < minimumParentSide || height < minimumParentSide || referenceWidth <= 0.0 || referenceHeight <= 0.0)
        return;

    const auto scaleX = width / referenceWidth;
    const auto scaleY = height / referenceHeight;

    for (auto* child : getChildren())
    {
        // Position and size both scale. From 200 x 100 to 400 x 150 the factors are 2 and 1.5, so
        // a child at (10, 20) of size 50 x 40 moves to (20, 30) with size 100 x 60. The casts drop
        // fractions.
        const auto bounds = child->getBounds().toDouble();
        child->setBounds (static_cast<int> (bounds.getX() * scaleX), static_cast<int> (bounds.getY() * scaleY),
                          static_cast<int> (bounds.getWidth() * scaleX), static_cast<int> (bounds.getHeight() * scaleY));
    }

    // Width and height are notified one at a time. Moving the reference on here makes the factor
    // for the side already handled 1 in the next call, so it is not applied twice.
    referenceWidth = width;
    referenceHeight = height;
}

bool TambornImage::paintShader (juce::Graphics& g)
{
    g.setColour (fillColour);

    // Without a current context the graphics draws in software (a snapshot, or before the
    // OpenGL context came up): the shader cannot run here, but may on the next OpenGL paint.
    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return false;

    if (shader == nullptr || shaderSource != shaderText)
    {
        // A text that has failed is not compiled again at each repaint. A different text passes
        // this check and gets its own try.
        if (shaderText == failedShaderText)
            return false;

        shader = std::make_unique<juce::OpenGLGraphicsContextCustomShader> (shaderText);
        shaderSource = shaderText;
    }

    // Compiling needs the current context checked above, which is why it happens while painting
    // and not when the property changes.
    if (const auto compiled = shader->checkCompilation (g.getInternalContext()); compiled.failed())
    {
        juce::Logger::writeToLog ("The glShader of \"" + getName() + "\" does not compile: " + compiled.getErrorMessage());
        failedShaderText = shaderText;
        shader.reset();
        return false;
    }

    shader->fillRect (g.getInternalContext(), getLocalBounds());
    return true;
}

void TambornImage::paintLine (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());

    g.setColour (fillColour);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 1.0f);
    g.setColour (juce::Colour (0xff050f14));
    // The dark rectangle is one pixel smaller each way, so a 100 x 4 bar keeps its fill colour as
    // a one pixel edge at the right and the bottom.
    g.fillRoundedRectangle (0.0f, 0.0f, width - 1.0f, height - 1.0f, 1.0f);
}

void TambornImage::paintShape (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto t = static_cast<float> (outlineThickness);

    if (shape == "square")
    {
        g.setColour (fillColour);
        g.fillRoundedRectangle (0.0f, 0.0f, width, height, cornerSize);
        g.setColour (outlineColour);
        g.drawRoundedRectangle (0.0f, 0.0f, juce::jmax (width, 1.0f), juce::jmax (height, 1.0f), cornerSize, t);
        return;
    }

    g.setColour (fillColour);
    // The fill is inset to end under the outline. With t = 4 and width 100 it spans 3.6 to 96,
    // while the outline's stroke, centred on 2 and 98, covers 0 to 4 and 96 to 100. The jmax calls
    // below keep the outline's size positive when the thickness exceeds the widget.
    g.fillEllipse (0.9f * t, 0.9f * t, width - 1.9f * t, height - 1.9f * t);
    g.setColour (outlineColour);
    g.drawEllipse (0.5f * t, 0.5f * t, juce::jmax (width - t, 1.0f), juce::jmax (height - t, 1.0f), t);
}

void TambornImage::loadInlineSvg()
{
    svgText = inlineSvgText (node);
    auto outcome = PictureLoader::Outcome::decoded;
    inlinePicture = SvgPictures::fromText (svgText, &outcome);

    // An empty text also yields no picture, but that is the normal case of a widget without inline
    // SVG and is not reported.
    if (svgText.isNotEmpty() && inlinePicture == nullptr)
        reportPicture (node, "given as svgElement", outcome);
}

void TambornImage::paint (juce::Graphics& g)
{
    // paintShader comes last in the chain, so it runs just when there is a text and an attached
    // context. When it returns false, the choices below still draw.
    if (shaderText.isNotEmpty() && owner != nullptr && owner->isOpenGLAttached() && paintShader (g))
        return;

    if (lineMode)
    {
        paintLine (g);
        return;
    }

    // A missing, empty or damaged SVG file draws the shape like a missing picture does.
    const auto svgPicture = imageFile.hasFileExtension ("svg") ? SvgPictures::fromFile (imageFile) : nullptr;

    if (svgPicture != nullptr)
    {
        SvgPictures::drawStretched (g, *svgPicture, static_cast<float> (getWidth()), static_cast<float> (getHeight()));
    }
    else if (picture.isValid())
    {
        // A crop size that truncates to 0 means the whole side of the picture, decided for each
        // axis on its own: cropWidth 0 and cropHeight 50 on a 640 x 480 picture take a 640 x 50
        // strip. The part is stretched over the widget.
        const auto sourceWidth = static_cast<int> (cropWidth) == 0 ? picture.getWidth() : static_cast<int> (cropWidth);
        const auto sourceHeight = static_cast<int> (cropHeight) == 0 ? picture.getHeight() : static_cast<int> (cropHeight);
        g.drawImage (picture, 0, 0, getWidth(), getHeight(),
                     static_cast<int> (cropX), static_cast<int> (cropY), sourceWidth, sourceHeight);
    }
    else
    {
        paintShape (g);
    }

    // Reached after the SVG, raster and shape choices; the shader and the line have returned
    // before it.
    if (inlinePicture != nullptr)
        inlinePicture->draw (g, 1.0f);
}

void TambornImage::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    popupWindow.follow (*this, *this, node);

    if ((property == PropertyIds::width || property == PropertyIds::height) && isParent)
        rescaleChildren();

    // Runs for any property, so a file that was missing before is looked for again at the next
    // change.
    readShapeAndCrop();
    loadPicture();
    onCommonPropertyChanged (*this, node, property);

    if (property == PropertyIds::svgElement)
    {
        loadInlineSvg();
    }
    else if (property == PropertyIds::glShader)
    {
        shaderText = WidgetTree::getString (node, PropertyIds::glShader);
        // paint takes the shader path while the context is attached, so a shader set later has to
        // ask for one. The next paint sees that shaderText differs from shaderSource and builds
        // the new shader.
        if (owner != nullptr)
            owner->attachOpenGLContext();
    }
    else if (property == PropertyIds::corners)
    {
        cornerSize = WidgetTree::getNumber (node, PropertyIds::corners);
    }

    repaint();
}

void TambornImage::changeListenerCallback (juce::ChangeBroadcaster*)
{
    WidgetTree::setNumber (node, PropertyIds::visible, 0.0f);
}

void TambornImage::mouseDown (const juce::MouseEvent&)
{
    if (owner != nullptr)
        owner->writeControlChannel (channel, clickState ? 1.0f : 0.0f);

    // Flips after the write, and also without an owner, so the value sent is the state before this
    // click.
    clickState = ! clickState;
}
