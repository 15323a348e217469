#include "EditorFixture.h"
#include "MessageLoop.h"

#include <TambornImage.h>
#include <Vocabulary.h>
#include <WidgetTree.h>

namespace
{
    const juce::String redShader = "void main() { gl_FragColor = pixelAlpha * vec4 (1.0, 0.0, 0.0, 1.0); }";
    const juce::String brokenShader = "void main() { gl_FragColor = vec4 (1.0, 0.0, 0.0, 1.0) }";

    /** Keeps what is written to the log while it is installed. */
    struct CapturingLogger : public juce::Logger
    {
        CapturingLogger()  { juce::Logger::setCurrentLogger (this); }
        ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& message) override { messages.add (message); }
        juce::StringArray messages;
    };
}

class ImageShader : public EditorFixture
{
protected:
    /** Paints the component into an OpenGL frame buffer on the context's own thread, as the
        attached editor paints, and returns a software copy of what it drew. */
    juce::Image paintThroughOpenGL (juce::Component& component)
    {
        juce::Image copy;
        editor().openGLContext.executeOnGLThread ([&] (juce::OpenGLContext&)
        {
            juce::Image target (juce::OpenGLImageType().create (juce::Image::ARGB, component.getWidth(), component.getHeight(), true));
            {
                juce::Graphics g (target);
                component.paintEntireComponent (g, true);
            }
            copy = juce::Image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
            juce::Graphics (copy).drawImageAt (target, 0, 0);
        }, true);
        return copy;
    }

    /** Puts the editor on the display so that its OpenGL context comes up. */
    bool showEditor()
    {
        editor().addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor().setVisible (true);
        const auto start = juce::Time::getMillisecondCounter();
        while (! editor().openGLContext.isAttached() && juce::Time::getMillisecondCounter() - start < 3000)
            runMessageLoopFor (20);
        runMessageLoopFor (200);
        return editor().openGLContext.isAttached();
    }
};

TEST_F (ImageShader, AShaderFillsTheImageAndOneThatDoesNotCompileFallsBackToTheShape)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    load ("form size(200, 200), colour(0, 0, 0), openGL(1)\n"
          "image bounds(10, 10, 100, 80), channel(\"pic\"), colour(0, 255, 0), outlineThickness(0)");
    auto node = widget ("pic");
    WidgetTree::setString (node, PropertyIds::glShader, redShader);
    auto& editor = openEditor();
    ASSERT_TRUE (editor.isOpenGLAttached());
    ASSERT_TRUE (showEditor());
    auto& image = *dynamic_cast<TambornImage*> (editor.findComponentByName ("pic"));

    EXPECT_EQ (paintThroughOpenGL (image).getPixelAt (50, 40), juce::Colour (255, 0, 0));
    // Drawn in software the shader cannot run, and the shape shows instead.
    EXPECT_EQ (snapshot().getPixelAt (60, 50), juce::Colour (0, 255, 0));

    CapturingLogger logger;
    WidgetTree::setString (node, PropertyIds::glShader, brokenShader);
    ASSERT_TRUE (showEditor());

    EXPECT_EQ (paintThroughOpenGL (image).getPixelAt (50, 40), juce::Colour (0, 255, 0));
    EXPECT_EQ (paintThroughOpenGL (image).getPixelAt (50, 40), juce::Colour (0, 255, 0));
    // The compiler's message, once for the failing text; the engine's own console lines,
    // which the processor logs as it drains them, are not counted.
    juce::StringArray shaderMessages;
    for (const auto& message : logger.messages)
        if (message.contains ("glShader"))
            shaderMessages.add (message);
    ASSERT_EQ (shaderMessages.size(), 1) << logger.messages.joinIntoString ("\n");
    EXPECT_TRUE (shaderMessages[0].contains ("does not compile")) << shaderMessages[0];
    EXPECT_TRUE (shaderMessages[0].containsIgnoreCase ("error")) << shaderMessages[0];

    editor.removeFromDesktop();
}
