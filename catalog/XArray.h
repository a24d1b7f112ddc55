#pragma once
// Transactable lists of owned notes. Both lists point into one pool of notes
// owned by the array: after BeginTransaction they share the same pointers, and
// a note is released exactly once, when it leaves the array for good. A null
// entry in the transaction list removes the note at that index.
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "catalog/Serializable.h"
#include "catalog/Transactable.h"

template <class T>
class SoftXArray : public SoftTransactable
{
public:
    SoftXArray () = default;
    SoftXArray (SoftXArray const &) = delete;
    SoftXArray & operator= (SoftXArray const &) = delete;
    ~SoftXArray () override { ReleaseAll (); }

    void BeginTransaction () override
    {
        _xact.clear ();
        _xact.assign (_committed.begin (), _committed.end ());
    }

    void CommitTransaction () override
    {
        // The only allocation comes first: when it fails, both lists are as they were.
        std::vector<T *> kept;
        kept.reserve (_xact.size ());
        for (T * note : _xact)
        {
            if (note != nullptr)
                kept.push_back (note);
        }
        for (std::size_t k = 0; k < _committed.size (); ++k)
        {
            if (k >= _xact.size () || _xact [k] != _committed [k])
                delete _committed [k];
        }
        _committed.swap (kept);
        _xact.clear ();
    }

    void AbortTransaction () override
    {
        for (std::size_t i = 0; i < _xact.size (); ++i)
        {
            if (i >= _committed.size () || _committed [i] != _xact [i])
                delete _xact [i];
        }
        _xact.clear ();
    }

    void Clear () override
    {
        for (T * note : _committed)
            delete note;
        _committed.clear ();
    }

    std::vector<T *> const & Committed () const noexcept { return _committed; }
    std::vector<T *> const & Xact () const noexcept { return _xact; }

    // Changes to the transaction list; the array takes the note over.
    void Append (T * note)
    {
        try
        {
            _xact.push_back (note);
        }
        catch (...)
        {
            delete note;
            throw;
        }
    }
    // Puts a new note in place of the one at index (which stays owned until commit or abort).
    // An index out of range releases the new note and throws std::out_of_range.
    void Replace (std::size_t index, T * note);
    // Marks the note at index removed in this transaction.
    void Remove (std::size_t index) { Replace (index, nullptr); }

protected:
    // Releases every note of both lists once and empties them.
    void ReleaseAll () noexcept
    {
        for (std::size_t i = 0; i < _xact.size (); ++i)
        {
            if (i >= _committed.size () || _committed [i] != _xact [i])
                delete _xact [i];
        }
        for (T * note : _committed)
            delete note;
        _xact.clear ();
        _committed.clear ();
    }

    std::vector<T *> _committed;
    std::vector<T *> _xact;
};

template <class T>
void SoftXArray<T>::Replace (std::size_t index, T * note)
{
    if (index >= _xact.size ())
    {
        delete note;
        throw std::out_of_range ("SoftXArray::Replace");
    }
    T * old = _xact [index];
    // A note set in this same transaction leaves the array at once.
    if (old != nullptr && (index >= _committed.size () || _committed [index] != old))
        delete old;
    _xact [index] = note;
}

// A note table that stores its transaction list: the count of live entries,
// then each note.
template <class T>
class TransactableArray : public SoftXArray<T>, public Serializable
{
public:
    void Serialize (Serializer & out) const override
    {
        long n = 0;
        for (T const * note : this->_xact)
        {
            if (note != nullptr)
                ++n;
        }
        out.PutLong (n);
        for (T const * note : this->_xact)
        {
            if (note != nullptr)
                note->Serialize (out);
        }
    }

    // A count beyond what the bytes left can hold fails as a read past the end
    // of the stream, before any room is reserved for it.
    void Deserialize (Deserializer & in, int version) override
    {
        unsigned long n = static_cast<unsigned long> (in.GetLong ());
        this->ReleaseAll ();
        if (n == 0)
            return;
        unsigned long const noteSize = StoredNoteSize ();
        if (n > in.BytesLeft () / noteSize)
            Deserializer::FailPastEnd ();
        this->_xact.reserve (n);
        for (unsigned long i = 0; i < n; ++i)
        {
            T * note = new T;
            try
            {
                note->Deserialize (in, version);
            }
            catch (...)
            {
                delete note;
                throw;
            }
            this->_xact.push_back (note);
        }
    }

private:
    static unsigned long StoredNoteSize ()
    {
        CountingSerializer counter;
        T probe;
        probe.Serialize (counter);
        return counter.GetCount () > 0 ? static_cast<unsigned long> (counter.GetCount ()) : 1;
    }
};
