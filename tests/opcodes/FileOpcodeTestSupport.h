#pragma once

#include "EngineTestSupport.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

/** Compiles a document of one orchestra into a fresh engine host and plays a few periods. */
struct OrchestraRun
{
    static constexpr int ksmps = 32;

    /** Compiles the instruments (score "i1 0 1" unless given) and renders periods k-periods. */
    bool play (const juce::String& instruments, int periods = 1, const juce::String& score = "i1 0 1")
    {
        const auto document = makeDocument ("sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1", instruments, score);
        const auto file = folder.write ("run.csd", document);

        if (! processor.compile (file))
        {
            ADD_FAILURE() << processor.drainConsoleMessages();
            return false;
        }

        for (int i = 0; i < periods; ++i)
            processor.render (ksmps);

        console += processor.drainConsoleMessages();
        return true;
    }

    /** An orchestra string literal holding text (quotes and backslashes escaped). */
    static juce::String literal (const juce::String& text)
    {
        return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
    }

    juce::File file (const juce::String& name) const { return folder.folder.getChildFile (name); }

    /** Writes bytes as they stand (no line-break translation). */
    juce::File writeRaw (const juce::String& name, const std::string& bytes) const
    {
        auto target = file (name);
        target.getParentDirectory().createDirectory();
        std::ofstream (target.getFullPathName().toStdString(), std::ios::binary) << bytes;
        return target;
    }

    TestFolder folder;
    TestProcessor processor;
    juce::String console;
};

/** Orchestra lines that store the pieces of the string array Sarray as "[a][b]..." in the string
    channel named channel, and their number in the control channel channel + "Count". */
inline juce::String joinArrayInto (const juce::String& array, const juce::String& channel)
{
    return "  ilen_" + channel + " lenarray " + array + "\n"
           "  chnset ilen_" + channel + ", \"" + channel + "Count\"\n"
           "  Sjoin_" + channel + " = \"\"\n"
           "  ii_" + channel + " = 0\n"
           "  while ii_" + channel + " < ilen_" + channel + " do\n"
           "    Sjoin_" + channel + " strcat Sjoin_" + channel + ", sprintf(\"[%s]\", " + array + "[ii_" + channel + "])\n"
           "    ii_" + channel + " += 1\n"
           "  od\n"
           "  chnset Sjoin_" + channel + ", \"" + channel + "\"\n";
}

/** The bracketed pieces of a joined channel text, sorted. */
inline juce::StringArray sortedPieces (const juce::String& joined)
{
    juce::StringArray pieces;

    for (auto rest = joined; rest.startsWithChar ('[');)
    {
        const auto end = rest.indexOfChar (']');
        pieces.add (rest.substring (1, end));
        rest = rest.substring (end + 1);
    }

    pieces.sort (false);
    return pieces;
}

/** Makes folder the process's working folder for the object's life. */
struct ScopedWorkingFolder
{
    explicit ScopedWorkingFolder (const juce::File& folder)
        : previous (juce::File::getCurrentWorkingDirectory())
    {
        folder.setAsCurrentWorkingDirectory();
    }

    ~ScopedWorkingFolder() { previous.setAsCurrentWorkingDirectory(); }

    juce::File previous;
};
