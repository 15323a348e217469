#include "WidgetSnapshot.h"

#include "EngineGlobals.h"

#include <csdl.h>

namespace
{
    juce::var copyValue (const juce::var& value)
    {
        if (const auto* elements = value.getArray())
        {
            juce::Array<juce::var> copy;

            for (const auto& element : *elements)
                copy.add (copyValue (element));

            return copy;
        }

        return value;
    }

    int deleteHolder (CSOUND*, void* holder)
    {
        delete static_cast<WidgetSnapshotHolder*> (holder);
        return 0;
    }

    /** The message thread, or a host thread that holds its lock for a load. */
    bool mayReadTheTree()
    {
        const auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->currentThreadHasLockedMessageManager();
    }
}

std::shared_ptr<const WidgetSnapshot> WidgetSnapshot::fromTree (const juce::ValueTree& tree, bool fromHost)
{
    auto snapshot = std::make_shared<WidgetSnapshot>();
    snapshot->fromHost = fromHost;
    snapshot->widgets.reserve (static_cast<std::size_t> (tree.getNumChildren()));

    for (const auto& node : tree)
    {
        Widget widget { node.getType().toString(), {} };

        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            const auto name = node.getPropertyName (i);
            widget.properties.set (name, copyValue (node.getProperty (name)));
        }

        snapshot->widgets.push_back (std::move (widget));
    }

    return snapshot;
}

std::shared_ptr<const WidgetSnapshot> WidgetSnapshot::current (CSOUND* csound)
{
    // The message thread owns the tree, so it may read it as it stands, and so may a host
    // thread that holds its lock (the global section and the first period of a load run
    // there, before anything was published).
    if (mayReadTheTree())
        if (auto* tree = EngineGlobals::getOrCreate<juce::ValueTree> (csound, EngineGlobals::widgetTree))
            return fromTree (*tree, false);

    if (auto* holder = WidgetSnapshotHolder::find (csound))
        if (auto published = holder->latest())
            return published;

    static const auto empty = std::make_shared<const WidgetSnapshot>();
    return empty;
}

const WidgetSnapshot::Widget* WidgetSnapshot::findWidget (const char* channel) const
{
    for (const auto& widget : widgets)
        if (widget.channel == channel)
            return &widget;

    return nullptr;
}

juce::var WidgetSnapshot::getProperty (const Widget* widget, const char* name)
{
    if (widget == nullptr)
        return {};

    const juce::CharPointer_UTF8 wanted (name);

    for (const auto& property : widget->properties)
        if (property.name.getCharPointer().compare (wanted) == 0)
            return property.value;

    return {};
}

//==============================================================================
WidgetSnapshotHolder* WidgetSnapshotHolder::find (CSOUND* csound)
{
    return EngineGlobals::find<WidgetSnapshotHolder> (csound, globalName);
}

WidgetSnapshotHolder* WidgetSnapshotHolder::getOrCreate (CSOUND* csound)
{
    if (auto* existing = find (csound))
        return existing;

    auto* holder = EngineGlobals::getOrCreate<WidgetSnapshotHolder> (csound, globalName);

    // The engine host does not know this global: the engine deletes it when it is destroyed.
    if (holder != nullptr)
        csound->RegisterResetCallback (csound, holder, deleteHolder);

    return holder;
}

void WidgetSnapshotHolder::publish (std::shared_ptr<const WidgetSnapshot> newSnapshot)
{
    {
        const juce::SpinLock::ScopedLockType sl (snapshotLock);
        std::swap (snapshot, newSnapshot);
    }

    // The replaced copy is released here, outside the lock, on the publishing thread.
}

std::shared_ptr<const WidgetSnapshot> WidgetSnapshotHolder::latest() const
{
    const juce::SpinLock::ScopedLockType sl (snapshotLock);
    return snapshot;
}

void WidgetSnapshotHolder::postNode (juce::ValueTree node)
{
    const juce::ScopedLock sl (postedLock);
    postedNodes.add (std::move (node));
}

juce::Array<juce::ValueTree> WidgetSnapshotHolder::takePostedNodes()
{
    juce::Array<juce::ValueTree> taken;
    const juce::ScopedLock sl (postedLock);
    taken.swapWith (postedNodes);
    return taken;
}
