// Identifier groups applied to a node that already holds the defaults of a widget type.
#include "FuzzInput.h"

#include <Vocabulary.h>
#include <WidgetLineWriter.h>
#include <WidgetTree.h>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const juce::StringArray typeWords
    {
       #define TAMBORN_FUZZ_TYPE_WORD(name, text) text,
        TAMBORN_WIDGET_TYPES (TAMBORN_FUZZ_TYPE_WORD)
       #undef TAMBORN_FUZZ_TYPE_WORD
        "stepper", "hostbpm", "hosttime"
    };

    const FuzzInput input (data, size);

    const auto typeWord = input.pick (typeWords);

    juce::ValueTree node ("widget");
    WidgetTree::fillFromLine (node, typeWord, 1);
    WidgetTree::parseIdentifiers (node, input.text);

    // The writers read back every property the parse may have stored.
    WidgetTree::updateLineText (node, typeWord);
    return 0;
}
