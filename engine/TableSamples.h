#pragma once

#include <juce_core/juce_core.h>

/** A function table's values or a graph's points, guarded by their own lock.
    Copies take the source's lock; an assignment swaps a fresh copy in under the destination's. */
struct TableSamples
{
    TableSamples() = default;

    TableSamples (const TableSamples& other)
    {
        const juce::ScopedLock sourceLock (other.lock);
        samples = other.samples;
    }

    TableSamples& operator= (const TableSamples& other)
    {
        if (this != &other)
        {
            juce::Array<float> copy;
            {
                const juce::ScopedLock sourceLock (other.lock);
                copy = other.samples;
            }
            const juce::ScopedLock destinationLock (lock);
            samples.swapWith (copy);
        }
        return *this;
    }

    int size() const
    {
        const juce::ScopedLock sl (lock);
        return samples.size();
    }

    juce::Array<float> samples;
    juce::CriticalSection lock;
};
