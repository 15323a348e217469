#include "WidgetSnapshotPublisher.h"

#include <WidgetCreationOpcodes.h>
#include <WidgetSnapshot.h>
#include <WidgetTree.h>

WidgetSnapshotPublisher::WidgetSnapshotPublisher (CsoundPluginProcessor& engineHost, juce::ValueTree widgetTree)
    : host (engineHost),
      tree (std::move (widgetTree))
{
    tree.addListener (this);
}

WidgetSnapshotPublisher::~WidgetSnapshotPublisher()
{
    tree.removeListener (this);
}

void WidgetSnapshotPublisher::update()
{
    // The engine instance and its globals are replaced under the callback lock, and inside a
    // host that can happen on another thread than this timer's; so they are only touched
    // under that lock. Copying the tree happens outside it, so the audio thread never waits
    // for the copy.
    juce::Array<juce::ValueTree> createdNodes;
    bool engineHasHostCopy = false;

    {
        const juce::ScopedLock sl (host.getCallbackLock());

        if (host.csound == nullptr)
            return;

        auto* holder = WidgetSnapshotHolder::getOrCreate (host.csound->GetCsound());

        if (holder == nullptr)
            return;

        createdNodes = holder->takePostedNodes();
        const auto latest = holder->latest();
        engineHasHostCopy = latest != nullptr && latest->isFromHost();
    }

    appendCreatedWidgets (createdNodes);

    if (! changed && engineHasHostCopy)
        return;

    changed = false;
    auto snapshot = WidgetSnapshot::fromTree (tree, true);

    const juce::ScopedLock sl (host.getCallbackLock());

    if (host.csound != nullptr)
        if (auto* holder = WidgetSnapshotHolder::getOrCreate (host.csound->GetCsound()))
            holder->publish (std::move (snapshot));
}

void WidgetSnapshotPublisher::appendCreatedWidgets (const juce::Array<juce::ValueTree>& nodes)
{
    for (auto& node : nodes)
    {
        const auto channel = WidgetTreeOpcode::channelText (node.getProperty (PropertyIds::channel));
        bool duplicate = false;

        if (channel.isNotEmpty())
            for (const auto& widget : tree)
                if (WidgetTreeOpcode::channelText (widget.getProperty (PropertyIds::channel)) == channel)
                    duplicate = true;

        if (! duplicate)
            tree.appendChild (node, nullptr);
    }
}
