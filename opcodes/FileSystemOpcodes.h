#pragma once

#include "OpcodeFrame.h"

/** tambornCopyFile: copies files into a destination folder. The variable-length input gets
    as many slots as the engine allows arguments, so no line can write past the record. */
struct CopyFileOpcode : OpcodeDataBlock<0, VARGMAX>
{
    int init();
};

/** tambornFindFiles with inputs "SW": folder, listing kind, wildcard. */
struct FindFilesOpcode : OpcodeDataBlock<1, VARGMAX>
{
    int init();
};

/** tambornFindFiles with inputs "kSW": lists at every call whose trigger is exactly 1. */
struct TriggeredFindFilesOpcode : OpcodeDataBlock<1, VARGMAX>
{
    int init() { return perform(); }
    int perform();
};

/** The part of a path that tambornGetFilename and its sisters output. */
enum class PathPart { name, path, extension, noExtension };

/** Takes an absolute path apart, recomputing only when the input text changes. */
template <PathPart part>
struct PathPartOpcode : OpcodeDataBlock<1, 1>
{
    /** The last input text, held in memory the engine releases with the instance. */
    AUXCH lastInput;

    int init();
    int perform();
};

extern template struct PathPartOpcode<PathPart::name>;
extern template struct PathPartOpcode<PathPart::path>;
extern template struct PathPartOpcode<PathPart::extension>;
extern template struct PathPartOpcode<PathPart::noExtension>;
