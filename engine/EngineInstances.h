#pragma once

#include <csound.h>

/** Creates a Csound instance.

    The engine loads its plug-in modules with the first instance of the process and unloads
    them with the last. Some of them pull in libraries (the JACK client among them) that make
    thread-specific-data keys when they are loaded and never delete them, so a host that
    creates and deletes one plug-in instance at a time would run out of keys. The first call
    therefore keeps every library that creating the instance brought into the process loaded
    for the life of the process; later instances reuse them as they are. */
CSOUND* createEngineInstance();
