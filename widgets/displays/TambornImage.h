#pragma once

#include "PopupWindowLink.h"

#include <TambornWidgetBase.h>

#include <juce_opengl/juce_opengl.h>

/** The "image" and "line" widget.

    An image shows the first of: its fragment shader (only while the editor's OpenGL context
    is attached, and only when the shader compiles), an SVG file, a raster picture from a
    file or from Base64 text, a filled and outlined shape; inline SVG goes on top. As the
    parent of a plant it rescales its children when its size properties change and shows or
    hides the popup window it sits in. A line is a thin bevelled bar. A click writes the
    click state, 0 then 1 and so on, into the widget's channel. */
class TambornImage : public juce::Component,
                     public juce::ValueTree::Listener,
                     public juce::ChangeListener,
                     public TambornWidgetBase
{
public:
    TambornImage (juce::ValueTree widgetNode, EditorServices& editor, bool isLine);
    ~TambornImage() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    /** The popup window was closed. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The complete SVG document around the node's svgElement, its view box the node's
        size; empty when svgElement is empty. */
    static juce::String inlineSvgText (juce::ValueTree node);

    juce::ValueTree node;
    const bool lineMode;
    juce::String shape;
    float cornerSize = 0.0f;
    float cropX = 0.0f, cropY = 0.0f, cropWidth = 0.0f, cropHeight = 0.0f;
    int outlineThickness = 0;
    juce::Colour outlineColour, fillColour;
    bool isParent = false;
    juce::File imageFile;
    juce::Image picture;
    juce::String svgText;
    juce::String shaderText;
    double referenceWidth = 0.0, referenceHeight = 0.0;
    bool clickState = false;

private:
    void readShapeAndCrop();
    void loadPicture();
    void rescaleChildren();
    /** Fills the widget through the shader; false when it cannot, so the next choice draws. */
    bool paintShader (juce::Graphics& g);
    void paintLine (juce::Graphics& g);
    void paintShape (juce::Graphics& g);
    /** Parses the inline SVG once per change of svgElement. */
    void loadInlineSvg();

    std::unique_ptr<juce::OpenGLGraphicsContextCustomShader> shader;
    /** The text the shader was made from; the shader's own code carries a prefix. */
    juce::String shaderSource;
    /** The shader text that last failed to compile, so that it is reported once. */
    juce::String failedShaderText;
    std::shared_ptr<const juce::Drawable> inlinePicture;
    PopupWindowLink popupWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TambornImage)
};
