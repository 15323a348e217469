#pragma once

#include <juce_core/juce_core.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

/** The one reader and writer of preset files, for the processor and for every widget that
    lists or stores presets. A file is parsed once per change of its size or modification
    time: its document is kept, a store edits the kept document and writes it without
    reading the file again. A file that cannot be read as presets (not JSON, nested deeper
    than maximumStoredJsonDepth, no object at its top) is refused, with one message to the
    reporter for each refusal. A UTF-8 byte-order mark reads as a file without it.
    Message thread only. */
class PresetFiles
{
public:
    using Reporter = std::function<void (const juce::String&)>;

    explicit PresetFiles (Reporter reporter = {});

    /** The file's presets; a missing or empty file reads as an object without presets.
        nullptr when the file is refused. The document stays valid while it is held, also
        when the file is stored into meanwhile. */
    std::shared_ptr<const nlohmann::json> read (const juce::File& file);

    /** The preset names of the file in ascending byte order; nothing when it is refused. */
    juce::StringArray names (const juce::File& file);

    /** Changes the file's presets with edit, then writes them: indent 4, "\r\n" line ends,
        UTF-8 without byte-order mark. A refused file is left as it is. edit returns false to
        leave the file unwritten (nothing was changed); false when nothing was written. */
    bool update (const juce::File& file, const std::function<bool (nlohmann::json&)>& edit);

    /** The preset names of a document, in ascending byte order. */
    static juce::StringArray namesOf (const nlohmann::json& document);

private:
    struct Stamp
    {
        juce::int64 size = -1;
        juce::int64 modified = 0;
        juce::int64 inode = 0;
        bool operator== (const Stamp& other) const;
    };

    struct Entry
    {
        juce::File file;
        Stamp stamp;
        std::shared_ptr<nlohmann::json> document;
    };

    static Stamp stampOf (const juce::File& file);
    Entry* findEntry (const juce::File& file);
    void keep (Entry entry);
    void forget (const juce::File& file);
    bool write (const juce::File& file, const nlohmann::json& document);

    Reporter report;
    /** The most recently used first; a few files at most. */
    std::vector<Entry> entries;
};
