#pragma once

#include <juce_core/juce_core.h>

#include <ostream>
#include <stdlib.h>

// Readable failure messages for the JUCE types the tests compare.
namespace juce
{
    inline void PrintTo (const String& text, std::ostream* out)      { *out << '"' << text << '"'; }
    inline void PrintTo (const File& file, std::ostream* out)        { *out << file.getFullPathName(); }
    inline void PrintTo (const StringArray& texts, std::ostream* out) { *out << "[" << texts.joinIntoString (", ") << "]"; }
}

/** A folder that exists for one test and is deleted with it. */
struct ScratchFolder
{
    ScratchFolder()
        : folder (makeUniqueFolder())
    {
    }

    ~ScratchFolder()    { folder.deleteRecursively(); }

    juce::File write (const juce::String& relativePath, const juce::String& text) const
    {
        auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    juce::File folder;

private:
    // Tests run in parallel processes: mkdtemp gives each its own folder.
    static juce::File makeUniqueFolder()
    {
        auto path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("tamborn_processor_test_XXXXXX").getFullPathName().toStdString();
        return juce::File (juce::String (::mkdtemp (path.data())));
    }
};

/** A document with the given GUI section and orchestra body. */
inline juce::String makeDocument (const juce::String& guiSection, const juce::String& instrumentBody = "a1 oscili 0.5, 440\nouts a1, a1")
{
    return "<Tamborn>\n" + guiSection + "\n</Tamborn>\n"
           "<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
           "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
           "instr 1\n" + instrumentBody + "\nendin\n"
           "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
}
