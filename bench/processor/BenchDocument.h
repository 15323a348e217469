#pragma once

#include <TambornPluginProcessor.h>

#include <stdlib.h>

/** A folder of its own in the temporary folder, holding Bench.csd: the given GUI lines over a
    silent orchestra. The folder goes with the object; a processor made over the document
    must go first, so declare the BenchDocument before it. */
struct BenchDocument
{
    BenchDocument (const char* folderPrefix, const juce::String& guiLines)
    {
        auto path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile (juce::String (folderPrefix) + "_XXXXXX").getFullPathName().toStdString();
        folder = juce::File (juce::String (::mkdtemp (path.data())));
        document = folder.getChildFile ("Bench.csd");
        document.replaceWithText ("<Tamborn>\n" + guiLines + "</Tamborn>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n"
                                  "<CsInstruments>\nksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\nouts a(0), a(0)\nendin\n"
                                  "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n");
    }

    ~BenchDocument() { folder.deleteRecursively(); }

    std::unique_ptr<TambornPluginProcessor> makeProcessor() const
    {
        return std::make_unique<TambornPluginProcessor> (document, TambornPluginProcessor::busLayoutFromCsd (document));
    }

    juce::File folder, document;
};
