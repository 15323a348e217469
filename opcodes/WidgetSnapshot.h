#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <csound.h>

#include <memory>
#include <vector>

/** A read-only copy of the widget tree's properties, made on the message thread and read
    by the opcodes on the engine's thread. It is replaced whole, never changed, so a reader
    always sees one consistent state. Array values are copied element by element, so no
    var is shared with the live tree except immutable strings. */
class WidgetSnapshot
{
public:
    struct Widget
    {
        juce::String channel;
        juce::NamedValueSet properties;
    };

    /** A copy of every child of tree; fromHost marks a copy published by the processor. */
    static std::shared_ptr<const WidgetSnapshot> fromTree (const juce::ValueTree& tree, bool fromHost);

    /** The view an opcode reads for the engine instance: on the message thread the live tree
        behind the engine's tree handle (created empty when missing), elsewhere the copy last
        published for the instance (no widgets before the first one). */
    static std::shared_ptr<const WidgetSnapshot> current (CSOUND* csound);

    /** The first widget whose node type is channel, or nullptr. Allocates nothing. */
    const Widget* findWidget (const char* channel) const;

    /** The named property of a widget; void when the widget or the property is missing.
        The name is compared as text, so no identifier is made. */
    static juce::var getProperty (const Widget* widget, const char* name);

    const std::vector<Widget>& getWidgets() const noexcept { return widgets; }
    bool isFromHost() const noexcept { return fromHost; }

private:
    std::vector<Widget> widgets;
    bool fromHost = false;
};

/** The per-engine place where the processor publishes snapshots and where widget creation
    leaves new nodes for the message thread. Lives in the engine global "tambornWidgetSnapshot"
    and is deleted when the engine instance is destroyed. */
class WidgetSnapshotHolder
{
public:
    static constexpr const char* globalName = "tambornWidgetSnapshot";

    /** The engine's holder, or nullptr when none was made yet. */
    static WidgetSnapshotHolder* find (CSOUND* csound);
    static WidgetSnapshotHolder* getOrCreate (CSOUND* csound);

    void publish (std::shared_ptr<const WidgetSnapshot> snapshot);
    std::shared_ptr<const WidgetSnapshot> latest() const;

    /** Leaves a node for the message thread to append to the widget tree. */
    void postNode (juce::ValueTree node);
    juce::Array<juce::ValueTree> takePostedNodes();

private:
    mutable juce::SpinLock snapshotLock;
    std::shared_ptr<const WidgetSnapshot> snapshot;
    juce::CriticalSection postedLock;
    juce::Array<juce::ValueTree> postedNodes;
};
