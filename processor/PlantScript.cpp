// Plant scripts: JavaScript that prints a plant's GUI lines through the "Tamborn" object.
#include "PlantScript.h"

#include <Utilities.h>

TambornPluginProcessor::TambornJavaClass::TambornJavaClass (TambornPluginProcessor& owner)
    : processor (owner)
{
    setMethod ("print", print);
}

juce::var TambornPluginProcessor::TambornJavaClass::print (const juce::var::NativeFunctionArgs& args)
{
    auto* self = dynamic_cast<TambornJavaClass*> (args.thisObject.getDynamicObject());
    if (self != nullptr && args.numArguments > 0)
        self->processor.scriptOutput.add (args.arguments[0].toString());

    return juce::var::undefined();
}

void TambornPluginProcessor::runPlantScript (PlantRecord& record, const juce::String& script)
{
    juce::JavascriptEngine engine;
    engine.maximumExecutionTime = juce::RelativeTime::seconds (5.0);
    engine.registerNativeObject ("Tamborn", new TambornJavaClass (*this));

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
        showMessageBox ("javaScript Error:" + result.getErrorMessage(), &lookAndFeel);
    }
}
