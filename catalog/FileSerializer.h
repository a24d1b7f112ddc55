#pragma once
// The serializers bound to an open file. The owner opens the file with
// File::Open and closes it with File::Close; every put or get is one write or
// one read of the value's bytes.
#include "catalog/Serializer.h"
#include "platform/File.h"

class FileSerializer : public Serializer, public FileIo
{
public:
    void PutByte (char b) override;
    void PutLong (long l) override;
    void PutBool (bool b) override;
    void PutBytes (char const * buf, int len) override;
    bool IsCounting () const override { return false; }
};

class FileDeserializer : public Deserializer, public FileIo
{
public:
    char GetByte () override;
    long GetLong () override;
    bool GetBool () override;
    void GetBytes (char * buf, int len) override;
    // -1 (all bits set) when the system answers with its end-of-file error.
    long GetPosition () override;
    long SetPosition (long pos) override;
    unsigned long GetSize () override { return File::GetSize (); }
};
