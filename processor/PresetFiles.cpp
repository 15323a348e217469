/*
 * Keeps a few parsed preset files in memory as shared JSON documents and parses a file again when
 * its size, modification time or inode differs from the kept stamp. Listing names and storing both
 * start from read, which compares stamps before it loads and checks the text. A store edits the
 * kept document, or a copy while a reader holds it, writes it through a temporary file and keeps
 * it under a fresh stamp. The list of entries is shared without a lock, so calls must stay on one
 * thread.
 */
#include "PresetFiles.h"

#include <StoredJson.h>

#include <algorithm>

#include <sys/stat.h>

namespace
{
    using Json = nlohmann::json;

    constexpr size_t keptFiles = 4;

    std::string withoutByteOrderMark (std::string text)
    {
        if (text.rfind ("\xEF\xBB\xBF", 0) == 0)
            text.erase (0, 3);

        return text;
    }

    std::string withCarriageReturns (const std::string& text)
    {
        std::string result;
        result.reserve (text.size() + text.size() / 16);

        for (const auto character : text)
        {
            // dump writes a newline inside a string as an escape, so each '\n' met here is a line
            // end and no preset value changes.
            if (character == '\n')
                result += '\r';

            result += character;
        }

        return result;
    }
}

bool PresetFiles::Stamp::operator== (const Stamp& other) const
{
    return size == other.size && modified == other.modified && inode == other.inode;
}

PresetFiles::PresetFiles (Reporter reporter)
    : report (std::move (reporter))
{
}

PresetFiles::Stamp PresetFiles::stampOf (const juce::File& file)
{
    struct stat info {};
    Stamp stamp;

    // A folder, or a path stat fails on, keeps size -1, which read takes as a missing file.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return stamp;

    stamp.size = static_cast<juce::int64> (info.st_size);
    // Nanoseconds, so that two stores within one second can differ: 2 s and 5 ns give 2000000005.
    // The cast comes first to multiply in 64 bits.
    stamp.modified = static_cast<juce::int64> (info.st_mtim.tv_sec) * 1000000000 + static_cast<juce::int64> (info.st_mtim.tv_nsec);
    stamp.inode = static_cast<juce::int64> (info.st_ino);
    return stamp;
}

PresetFiles::Entry* PresetFiles::findEntry (const juce::File& file)
{
    for (auto& entry : entries)
        if (entry.file == file)
            return &entry;

    return nullptr;
}

void PresetFiles::forget (const juce::File& file)
{
    entries.erase (std::remove_if (entries.begin(), entries.end(), [&file] (const Entry& kept) { return kept.file == file; }),
                   entries.end());
}

void PresetFiles::keep (Entry entry)
{
    // Dropping the old entry first leaves one per file. The new one goes to the front, so resize
    // cuts those parsed or stored longest ago.
    forget (entry.file);
    entries.insert (entries.begin(), std::move (entry));

    if (entries.size() > keptFiles)
        entries.resize (keptFiles);
}

std::shared_ptr<const Json> PresetFiles::read (const juce::File& file)
{
    // Taken before loading: if the file changes in between, the kept stamp is the older one and
    // the next read parses again.
    const auto stamp = stampOf (file);

    if (stamp.size < 0)
    {
        forget (file);
        return std::make_shared<const Json> (Json::object());
    }

    if (auto* kept = findEntry (file); kept != nullptr && kept->stamp == stamp && kept->document != nullptr)
        return kept->document;

    juce::MemoryBlock data;
    file.loadFileAsData (data);
    const auto text = withoutByteOrderMark (std::string (static_cast<const char*> (data.getData()), data.getSize()));
    data.reset();

    // Nothing is kept for a refused file, so each further read tries it, and reports it, again.
    const auto refuse = [this, &file] (const juce::String& reason) -> std::shared_ptr<const Json>
    {
        forget (file);

        if (report)
            report ("Preset file " + file.getFullPathName() + " not read: " + reason);

        return nullptr;
    };

    auto document = std::make_shared<Json> (Json::object());

    if (! text.empty())
    {
        if (nestsTooDeep (text))
            return refuse ("it nests deeper than " + juce::String (maximumStoredJsonDepth) + " levels");

        try
        {
            *document = Json::parse (text);
        }
        catch (const Json::exception& error)
        {
            return refuse ("it is not valid JSON (" + juce::String (error.what()) + ")");
        }

        if (! document->is_object())
            return refuse ("it holds no object of presets");
    }

    keep ({ file, stamp, document });
    return document;
}

juce::StringArray PresetFiles::namesOf (const Json& document)
{
    juce::StringArray names;

    // The object keeps its members in byte order of their names.
    if (document.is_object())
        for (const auto& member : document.items())
            names.add (juce::String::fromUTF8 (member.key().c_str()));

    return names;
}

juce::StringArray PresetFiles::names (const juce::File& file)
{
    const auto document = read (file);
    return document != nullptr ? namesOf (*document) : juce::StringArray();
}

bool PresetFiles::update (const juce::File& file, const std::function<bool (Json&)>& edit)
{
    auto current = read (file);

    if (current == nullptr)
        return false;

    // A document still held by a reader is copied rather than changed under it.
    auto* kept = findEntry (file);
    // current and the entry are two holders, so a count of 3 means a reader has the document too.
    const auto shared = kept != nullptr && kept->document.use_count() > 2;
    auto document = kept != nullptr && ! shared ? kept->document : std::make_shared<Json> (*current);
    current.reset();

    // An unshared document is edited in place, so an edit that returns false must have changed
    // nothing, or later reads would return changes the file lacks.
    if (! edit (*document))
        return false;

    if (! write (file, *document))
    {
        // The kept document may differ from the file now.
        forget (file);
        return false;
    }

    keep ({ file, stampOf (file), std::move (document) });
    return true;
}

bool PresetFiles::write (const juce::File& file, const Json& document)
{
    // Orchestra texts may hold bytes that are not UTF-8: replaced rather than thrown on.
    const auto text = withCarriageReturns (document.dump (4, ' ', false, Json::error_handler_t::replace));

    if (! file.getParentDirectory().isDirectory())
        return false;

    // The target keeps its old content until the complete text replaces it, so a failed write
    // costs no presets.
    juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (text.data(), text.size()))
            return false;

        out.flush();

        // Buffered bytes may leave only in flush, so a full disk can show here first.
        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
