// A widget line parsed, written back from its node and parsed again.
#include <DocumentText.h>
#include <WidgetLineWriter.h>
#include <WidgetTree.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto line = decodeDocumentText (data, size);

    juce::ValueTree node ("widget");
    WidgetTree::fillFromLine (node, line, 1);

    const auto rewritten = WidgetTree::updateLineText (node, line);

    juce::ValueTree again ("widget");
    WidgetTree::fillFromLine (again, rewritten, 1);
    WidgetTree::updateLineText (again, rewritten);
    return 0;
}
