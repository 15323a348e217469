/*
 * Keeps named values in one JSON document that the engine holds as text under a global name.
 * Getters parse that text anew on each call through readStateDocument and pick one top-level
 * member with findMember. Setters pass setMember a lambda that builds the new value, and setMember
 * parses, changes and rewrites the whole document inside the state's update call. Here only
 * setMember creates a missing state; WriteStateData, ReadStateData and the getters report its
 * absence. All parsing goes through parseState, which signals failure by filling a string and not
 * by its return value.
 */
#include "StateDataOpcodes.h"

#include "EngineGlobals.h"
#include "EngineValues.h"
#include "InternalStateData.h"
#include "StoredJson.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace StateDataOpcode
{
namespace
{
    using Json = nlohmann::json;

    constexpr const char* stateNotValid = "Internal JSON global var is not valid.\n";
    constexpr const char* invalidJson = "Invalid JSON data:\n";

    InternalStateData* findState (CSOUND* csound)
    {
        return EngineGlobals::find<InternalStateData> (csound, EngineGlobals::internalState);
    }

    /** text parsed, or the parser's complaint in failure. Text nested deeper than the
        stored JSON may be is refused before the parse. */
    Json parseState (const std::string& text, std::string& failure)
    {
        // A text nested 100 levels deep passes, and the bracket that opens level 101 refuses it.
        if (nestsTooDeep (text))
        {
            failure = "it nests deeper than " + std::to_string (maximumStoredJsonDepth) + " levels";
            // The valid text "null" gives the same null value, so callers must test failure and
            // not the result. Nothing here clears failure, so it has to be empty on entry.
            return Json();
        }

        try
        {
            return Json::parse (text);
        }
        catch (const Json::exception& error)
        {
            failure = error.what();
            return Json();
        }
    }

    /** The top-level member key of document, or nullptr when there is none. */
    const Json* findMember (const Json& document, const std::string& key)
    {
        if (! document.is_object())
            return nullptr;

        const auto member = document.find (key);
        // The pointer leads into document, so a caller must keep that document alive and unchanged
        // while it uses the member.
        return member != document.end() ? &*member : nullptr;
    }

    /** Reports a failure in the form of the pass that met it. */
    template <typename Block>
    void reportFailure (Block& block, bool initPass, const std::string& what)
    {
        if (initPass)
            block.initError (what.c_str());
        else
            block.perfError (what.c_str());
    }

    /** Reads and parses the state for a getter. False when the getter has nothing more to
        do: no state (reported), an empty state (onEmpty sets the outputs) or a state that
        does not parse (reported as a message: the note goes on). */
    template <typename Block, typename OnEmpty>
    bool readStateDocument (Block& block, Json& document, OnEmpty&& onEmpty)
    {
        auto* state = findState (block.csound);

        if (state == nullptr)
        {
            block.message (stateNotValid);
            return false;
        }

        // Fetched once, so that the test for emptiness and the parse see the same text.
        const auto text = state->getText();

        // An empty text is not valid JSON and would end as a parse failure. Splitting it off first
        // lets each getter choose its own output for a state that holds nothing yet, such as -1 or
        // an empty string.
        if (text.empty())
        {
            onEmpty();
            return false;
        }

        std::string failure;
        document = parseState (text, failure);

        if (! failure.empty())
        {
            block.message (("Invalid JSON data: " + failure).c_str());
            return false;
        }

        return true;
    }

    /** Sets the member key of the state (created when missing) to the value makeValue builds. */
    template <typename Block, typename MakeValue>
    int setMember (Block& block, const std::string& key, MakeValue&& makeValue)
    {
        auto* state = findState (block.csound);

        if (state == nullptr)
        {
            state = EngineGlobals::getOrCreate<InternalStateData> (block.csound, EngineGlobals::internalState);

            if (state == nullptr)
                return OK;

            block.message ("Creating new internal state object...\n");
        }

        std::string failure;

        // The lambda reaches failure and makeValue by reference, and failure is read right after
        // this call, so the code counts on update running the lambda before it returns. An early
        // return leaves text, and with it the state, unchanged.
        state->update ([&] (std::string& text)
        {
            try
            {
                // The first value set on an empty state starts a new object: key "gain" with 0.5
                // gives {"gain":0.5}.
                auto document = text.empty() ? Json::object() : parseState (text, failure);

                if (! failure.empty())
                    return;

                // A state whose text is "null" parses without failure and is treated like an empty
                // one.
                if (document.is_null())
                    document = Json::object();

                // WriteStateData can store any JSON value when its mode is not 1, for example
                // [1,2]. Such a value has no place for a named member, so it is kept and the
                // change is refused.
                if (! document.is_object())
                {
                    failure = "the internal state is not a JSON object";
                    return;
                }

                // An existing member is replaced whatever its type. The new text is assigned only
                // once dump has returned: dump throws on a string that is not valid UTF-8, and the
                // old text then stays.
                document[key] = makeValue();
                text = document.dump();
            }
            catch (const Json::exception& error)
            {
                failure = error.what();
            }
        });

        if (! failure.empty())
            block.message (("Could not set internal state value \"" + key + "\": " + failure).c_str());

        return OK;
    }
}

//==============================================================================
int WriteStateData::init()
{
    const std::string newText = inputText (1);

    if (newText.empty())
        initError ("JSON string is empty:\n");

    const auto mode = static_cast<int> (*inputNumber (0));
    auto* state = findState (csound);

    if (state == nullptr)
    {
        message (stateNotValid);
        return OK;
    }

    if (newText.empty())
    {
        initError (invalidJson);
        return OK;
    }

    std::string failure;

    state->update ([&] (std::string& text)
    {
        try
        {
            // The new text is parsed before the state is touched, so a syntax error in it changes
            // nothing in either mode.
            auto incoming = parseState (newText, failure);

            if (! failure.empty())
                return;

            if (mode != 1)
            {
                // Storing the parsed value and not newText normalises it: { "b": 1, "a": 2 } is
                // kept as {"a":2,"b":1}, without spaces and with its keys sorted.
                text = incoming.dump();
                return;
            }

            if (! incoming.is_object())
            {
                failure = "the data to merge is not a JSON object";
                return;
            }

            // A current text that does not parse as a whole counts as no document at all.
            std::string currentFailure;
            // An empty state takes this path too, since an empty text does not parse. The separate
            // failure string keeps that from being reported as an error in the new data.
            auto document = parseState (text, currentFailure);

            if (! currentFailure.empty())
                document = Json::object();

            if (document.is_null())
                document = Json::object();

            if (! document.is_object())
            {
                failure = "the internal state is not a JSON object";
                return;
            }

            // The merge covers the top level only. {"a":{"y":2}} merged into {"a":{"x":1},"b":3}
            // gives {"a":{"y":2},"b":3}: the old object under "a" is replaced, not combined.
            for (const auto& member : incoming.items())
                document[member.key()] = member.value();

            text = document.dump();
        }
        catch (const Json::exception& error)
        {
            failure = error.what();
        }
    });

    if (! failure.empty())
        initError (("Invalid JSON data: " + failure).c_str());

    return OK;
}

int ReadStateData::read()
{
    auto* state = findState (csound);

    if (state == nullptr)
    {
        message ("There was a problem reading internal state data\n");
        return OK;
    }

    // The text goes out without being parsed, so an empty state gives an empty string and not an
    // error.
    EngineValues::setString (csound, outputString (0), state->getText().c_str());
    return OK;
}

int HasStateData::perform()
{
    // Without the variable the answer is a plain 0 and no message. The message below is kept for a
    // variable that exists but yields no state.
    if (csoundQueryGlobalVariable (csound, EngineGlobals::internalState) == nullptr)
    {
        *outputNumber (0) = 0;
        return OK;
    }

    auto* state = findState (csound);

    if (state == nullptr)
    {
        message (stateNotValid);
        *outputNumber (0) = 0;
        return OK;
    }

    *outputNumber (0) = state->getText().empty() ? 0 : 1;
    return OK;
}

//==============================================================================
int GetStateNumber::perform()
{
    const std::string key = inputText (0);

    if (key.empty())
        perfError ("Key is empty\n");

    Json document;

    // An empty state gives -1 and a message, whereas a missing member or one of another type
    // leaves the output as it was, silently.
    if (! readStateDocument (*this, document, [this] { message (invalidJson); *outputNumber (0) = -1; }))
        return OK;

    // Integer members do not match: the setters store floating-point numbers only.
    if (const auto* member = findMember (document, key); member != nullptr && member->is_number_float())
        *outputNumber (0) = member->get<double>();

    return OK;
}

int GetStateNumbers::perform()
{
    const std::string key = inputText (0);

    if (key.empty())
        perfError ("Key is empty\n");

    auto* output = outputArray (0);
    Json document;

    if (! readStateDocument (*this, document, [this, output]
                             {
                                 EngineValues::resizeArray (csound, output, 1);
                                 output->data[0] = -1;
                             }))
        return OK;

    const auto* member = findMember (document, key);

    if (member == nullptr || ! member->is_array())
        return OK;

    // The numbers are gathered here first, so that an unsuitable element, as in [1,"x"], ends the
    // call before the output array is resized or written. Integers are accepted here, unlike in
    // GetStateNumber.
    std::vector<double> values;
    values.reserve (member->size());

    for (const auto& element : *member)
    {
        if (! element.is_number())
        {
            message (("The internal state member \"" + key + "\" holds an element that is not a number").c_str());
            return OK;
        }

        values.push_back (element.get<double>());
    }

    EngineValues::resizeArray (csound, output, static_cast<int> (values.size()));

    for (size_t i = 0; i < values.size(); ++i)
        output->data[i] = values[i];

    return OK;
}

int GetStateString::read()
{
    const std::string key = inputText (0);

    if (key.empty())
        return OK;

    Json document;

    if (! readStateDocument (*this, document, [this] { EngineValues::setString (csound, outputString (0), ""); }))
        return OK;

    const auto* member = findMember (document, key);
    // dump keeps the quotes and escapes, so the member hi comes out as "hi" with its quotation
    // marks. A missing member or one that is not a string clears the output, where the number
    // getters leave theirs alone.
    const auto value = member != nullptr && member->is_string() ? member->dump() : std::string();
    EngineValues::setString (csound, outputString (0), value.c_str());
    return OK;
}

int GetStateStrings::read (bool initPass)
{
    const std::string key = inputText (0);

    if (key.empty())
        reportFailure (*this, initPass, "Key is empty\n");

    auto* output = outputArray (0);
    Json document;

    if (! readStateDocument (*this, document, [this, output]
                             {
                                 message (invalidJson);
                                 EngineValues::resizeArray (csound, output, 1);
                                 EngineValues::setString (csound, EngineValues::stringElement (output, 0), "");
                             }))
        return OK;

    const auto* member = findMember (document, key);

    if (member == nullptr || ! member->is_array())
        return OK;

    // Sized by all elements, while slot counts only the strings: ["a",5,"b"] gives three slots, of
    // which the first two are written.
    EngineValues::resizeArray (csound, output, static_cast<int> (member->size()));
    int slot = 0;

    // Elements that are not strings are skipped: the slots at the end keep what they held.
    for (const auto& element : *member)
        if (element.is_string())
            EngineValues::setString (csound, EngineValues::stringElement (output, slot++), element.dump().c_str());

    return OK;
}

//==============================================================================
int SetStateNumber::perform()
{
    const std::string key = inputText (0);

    if (key.empty())
        perfError ("JSON key is empty\n");

    // The double type matters: 3 is written as 3.0 and parses back as a floating-point number,
    // which GetStateNumber asks for. An integer would be written as 3 and not match.
    const auto value = static_cast<double> (*inputNumber (1));
    return setMember (*this, key, [value] { return Json (value); });
}

int SetStateNumbers::perform()
{
    const auto* values = inputArray (1);

    return setMember (*this, inputText (0), [values]
    {
        // Starting from an explicit array makes an input of length 0 store [] and not null.
        auto array = Json::array();

        for (int i = 0; i < EngineValues::arrayLength (values); ++i)
            array.push_back (static_cast<double> (values->data[i]));

        return array;
    });
}

int SetStateString::perform()
{
    const std::string value = inputText (1);
    return setMember (*this, inputText (0), [&value] { return Json (value); });
}

int SetStateStrings::perform()
{
    auto* values = inputArray (1);

    return setMember (*this, inputText (0), [values]
    {
        auto array = Json::array();

        for (int i = 0; i < EngineValues::arrayLength (values); ++i)
        {
            const auto* element = EngineValues::stringElement (values, i);
            // An element without text has a null pointer, from which a std::string must not be
            // built, so it is stored as "". This keeps the positions of the other elements.
            array.push_back (std::string (element->data != nullptr ? element->data : ""));
        }

        return array;
    });
}
}
