#pragma once

#include <csound.h>

#include <vector>

/** An opcode entry function: engine handle and the instance's record; 0 OK, -1 NOTOK. */
using OpcodeEntry = int (*) (CSOUND*, void*);

/** One registration of a program opcode with an engine instance. */
struct OpcodeRegistration
{
    const char* name;
    /** Size of the opcode's record in bytes; 0 while the family's body is not built. */
    int dataSize;
    /** 1 init pass only, 2 k-rate pass only, 3 both. */
    int threadMask;
    const char* outputTypes;
    const char* inputTypes;
    OpcodeEntry initEntry;
    OpcodeEntry perfEntry;

    bool isBuilt() const noexcept { return dataSize > 0; }
};

/** The program's registrations in their fixed order. The engine takes, among the entries of
    one name, the first whose types fit a line, so the order matters. Rows whose family has
    no body yet carry no record size and are not registered. */
const std::vector<OpcodeRegistration>& opcodeRegistrationTable();

/** Registers every built row of table with the engine instance, in order (flags 0, no
    audio-rate entry). Returns the number of rows registered. */
int registerOpcodes (CSOUND* csound, const std::vector<OpcodeRegistration>& table);
