#pragma once
// The base of every stored object. An object may store itself as a section:
// identifier, version number and body size (three longs), then the body.
#include "catalog/Serializer.h"

class Serializable
{
public:
    virtual ~Serializable () = default;

    virtual int VersionNo () const { return 0; }
    virtual long SectionId () const { return 0; }
    virtual bool IsSection () const { return false; }
    virtual void Serialize (Serializer & out) const = 0;
    // version: the version number found in the file, 0 for an object that is not a section.
    virtual void Deserialize (Deserializer & in, int version) = 0;
    virtual bool ConversionSupported (int /*version*/) const { return true; }
    // Called by an object's own Deserialize first; refuses versions it cannot read.
    virtual void CheckVersion (int fileVersion, int currentVersion);

    // Section bodies are measured with a counting pass first: the writer never seeks back.
    void Save (Serializer & out) const;
    // Leaves the object untouched when its section is not found.
    void Read (Deserializer & in);
    // Walks the section headers from the current position. When found, the stream
    // stands on the section's version number; otherwise it is put back.
    static bool FindSection (Deserializer & in, long sectionId);

protected:
    Serializable () = default;
    Serializable (Serializable const &) = default;
    Serializable & operator= (Serializable const &) = default;
};
