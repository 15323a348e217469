// Plant scripts: JavaScript that prints a plant's GUI lines through the "Tamborn" object.
#include "PlantScript.h"

#include <Utilities.h>

TambornPluginProcessor::TambornJavaClass::TambornJavaClass (TambornPluginProcessor& owner,
                                                            juce::JavascriptEngine& scriptEngine)
    : processor (owner), engine (scriptEngine)
{
    setMethod ("print", print);
}

juce::var TambornPluginProcessor::TambornJavaClass::print (const juce::var::NativeFunctionArgs& args)
{
    auto* self = dynamic_cast<TambornJavaClass*> (args.thisObject.getDynamicObject());
    if (self == nullptr || args.numArguments == 0)
        return juce::var::undefined();

    auto& output = self->processor.scriptOutput;

    if (output.size() >= self->processor.plantScriptLimits.lines)
    {
        // The engine ends the script with an error at its next statement.
        self->reachedLineLimit = true;
        self->engine.stop();
    }
    else
    {
        output.add (args.arguments[0].toString());
    }

    return juce::var::undefined();
}

void TambornPluginProcessor::runPlantScript (PlantRecord& record, const juce::String& script)
{
    juce::JavascriptEngine engine;
    engine.maximumExecutionTime = juce::RelativeTime::seconds (plantScriptLimits.seconds);
    auto* tambornObject = new TambornJavaClass (*this, engine);
    engine.registerNativeObject ("Tamborn", tambornObject);

    const auto code = script.replace ("$lt;", "<")
                          .replace ("&amp;", "&")
                          .replace ("$quote;", "\"")
                          .replace ("$gt;", ">");

    scriptOutput.clear();
    const auto result = engine.execute (code);

    // Lines printed before an error or a time-out are kept.
    record.guiCode.addLines (scriptOutput.joinIntoString ("\n"));

    if (result.failed())
    {
        auto* editor = getActiveEditor();
        auto& lookAndFeel = editor != nullptr ? editor->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
        auto message = "javaScript Error:" + result.getErrorMessage();

        if (tambornObject->reachedLineLimit)
            message << " (a plant script prints at most " << plantScriptLimits.lines << " lines)";

        showMessageBox (message, &lookAndFeel);
    }
}
