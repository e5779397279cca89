// The base of the ANTEX records: one record holds one line of an ANTEX file,
// identifies it by its label in columns 61-80 and splits it into typed fields
// (the read direction), or builds the line from its fields (the write
// direction).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "antex/atx_error.h"
#include "antex/record_map.h"

class tAntexRecord {
public:
    // Directions of Transfer.
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;

    // A plain record: type 0, empty line. It takes the id of every line it is
    // given, which makes it the identification record of a file.
    tAntexRecord();
    virtual ~tAntexRecord();

    tAntexRecord(const tAntexRecord &) = delete;
    tAntexRecord &operator=(const tAntexRecord &) = delete;

    // Whether this class accepts a line identified as `id`.
    virtual bool IsRecordType(int id) const;

    // kRead reads the fields from the line, kWrite builds the line from the
    // fields; any other direction does nothing.
    virtual void Transfer(int direction);

    // Copies `length` characters of `text` as the line (trailing line feeds
    // dropped, blank-padded to 80 columns), identifies it and reads it.
    // True when no error is stored. Throws atxOutOfMemory, and
    // atxWrongRecordType when a record of a derived class is given a line of
    // another kind. A null text or a length of 0 keeps the old line and reads it
    // again.
    bool SetLine(const char *text, unsigned length);

    // SetLine with the line of another record, usually the identification
    // record.
    bool SetLineFrom(const tAntexRecord &other);

    // Builds the line from the fields; true when no error is stored.
    bool Format();

    int GetType() const { return type_; }

    // The type id SetLine gives `line`: a line as a record holds it, blank-padded
    // to at least 80 columns and terminated. For readers that identify lines
    // without a record.
    static int IdentifyLine(const char *line) { return Identify(line); }

    // The stored tAtxError value; once set it stays.
    int GetError() const { return error_; }

    // The current line (the one given or the one Format built); never null,
    // empty when the record holds no line.
    const char *GetLine() const;
    std::size_t GetLineLength() const { return line_ ? lineLength_ : 0; }

    // The line from 1-based column `column` on, or an empty text when the line
    // is shorter.
    const char *Column(int column) const;

protected:
    explicit tAntexRecord(int type);

    void SetError(tAtxError error) { error_ = error; }

    // Replaces the line by a blank-filled buffer of `length` characters,
    // terminated; throws atxOutOfMemory when none can be obtained.
    char *NewLine(std::size_t length);

    // Builds a labelled line: the first 60 characters of `columns` (already
    // blank-filled) and the label of this record's type.
    void WriteLabelled(const char *columns);

private:
    static constexpr int kIdentify = -1;

    static int Identify(const char *line);
    // SetLine with the id of the line given (kIdentify: identify it).
    bool SetLineIdentified(const char *text, unsigned length, int knownId);

    std::int32_t type_;
    std::unique_ptr<char[]> line_;
    std::size_t lineLength_;
    std::size_t capacity_;  // characters the line buffer holds, terminator included
    std::int32_t error_;
};
