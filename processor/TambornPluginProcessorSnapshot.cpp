#include "WidgetSnapshotPublisher.h"

#include <WidgetCreationOpcodes.h>
#include <WidgetSnapshot.h>
#include <WidgetTree.h>

WidgetSnapshotPublisher::WidgetSnapshotPublisher (CsoundPluginProcessor& engineHost, juce::ValueTree widgetTree)
    : host (engineHost),
      tree (std::move (widgetTree))
{
    tree.addListener (this);
    startTimer (20);
}

WidgetSnapshotPublisher::~WidgetSnapshotPublisher()
{
    stopTimer();
    tree.removeListener (this);
}

void WidgetSnapshotPublisher::update()
{
    if (host.csound == nullptr)
        return;

    WidgetSnapshotHolder* holder = nullptr;

    {
        // The engine's table of globals is not thread-safe; the audio callback may use it.
        const juce::ScopedLock sl (host.getCallbackLock());
        holder = WidgetSnapshotHolder::getOrCreate (host.csound->GetCsound());
    }

    if (holder == nullptr)
        return;

    appendCreatedWidgets (*holder);

    const auto latest = holder->latest();

    if (changed || latest == nullptr || ! latest->isFromHost())
    {
        changed = false;
        holder->publish (WidgetSnapshot::fromTree (tree, true));
    }
}

void WidgetSnapshotPublisher::appendCreatedWidgets (WidgetSnapshotHolder& holder)
{
    for (auto& node : holder.takePostedNodes())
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
