// One fuzz input run through every ANTEX record class: the input as a line
// read by each class and by the identification record, every record written
// again after reading, and records written from values taken from the input's
// bytes. Shared by the fuzz target and by the test that replays the seeds.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "antex/antex.h"

namespace antex_fuzz {

// Stops the run at a broken promise of the records.
inline void Require(bool condition) {
    if (!condition) std::abort();
}

// The line a record holds: terminated at its length. A written line holds no
// terminator inside; a line that was given may.
inline void CheckLine(const tAntexRecord &record, bool written) {
    const char *line = record.GetLine();
    const std::size_t length = record.GetLineLength();
    Require(line != nullptr);
    Require(line[length] == '\0');
    if (written) Require(std::strlen(line) == length);
}

// After a write the line has the record's own shape and identifies as a kind
// of line that the record accepts.
inline void CheckWritten(tAntexRecord &record) {
    CheckLine(record, true);
    const int type = record.GetType();
    const bool row = type == atxIdIndElvCorr || type == atxIdAzElvCorr ||
                     type == atxIdIndElvCorrRMS || type == atxIdAzElvCorrRMS;
    if (row)
        Require(record.GetLineLength() >= 8 && (record.GetLineLength() - 8) % 8 == 0);
    else
        Require(record.GetLineLength() == 80);
    tAntexRecord probe;
    Require(probe.SetLineFrom(record));
    Require(record.IsRecordType(probe.GetType()));
}

inline void ReadAndWrite(tAntexRecord &record, const char *text, unsigned length) {
    bool refused = false;
    try {
        record.SetLine(text, length);
    } catch (tAtxError error) {
        Require(error == atxWrongRecordType);
        refused = true;
    }
    CheckLine(record, false);
    if (!refused) Require(record.GetError() == atxNoError || record.GetError() == atxBadField);
    const bool ok = record.Format();
    CheckWritten(record);
    Require(ok == (record.GetError() == atxNoError));
}

// Takes doubles, unsigned and signed values from the input, over and over.
class ValueSource {
public:
    ValueSource(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    template <class T>
    T Next() {
        T value{};
        unsigned char bytes[sizeof(T)];
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = size_ == 0 ? 0 : data_[(position_++) % size_];
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    std::string Text(std::size_t maxLength) {
        std::string text;
        const std::size_t length = Next<std::uint8_t>() % (maxLength + 8);
        for (std::size_t i = 0; i < length; ++i) {
            char c = static_cast<char>(Next<std::uint8_t>());
            text.push_back(c == '\0' ? ' ' : c);
        }
        return text;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

inline void WriteFromValues(const std::uint8_t *data, std::size_t size) {
    ValueSource v(data, size);
    std::vector<std::unique_ptr<tAntexRecord>> records;

    auto comment = std::make_unique<tAtxRecComment>();
    comment->SetText(v.Text(70).c_str());
    records.push_back(std::move(comment));

    auto version = std::make_unique<tAtxRecSOH>();
    version->SetVersion(v.Next<std::uint32_t>(), v.Next<std::uint32_t>());
    version->SetSystem(v.Next<std::int32_t>() % 6);
    records.push_back(std::move(version));

    auto refAnt = std::make_unique<tAtxRecRefAnt>();
    refAnt->SetPcvType(v.Next<std::int32_t>() % 4);
    refAnt->SetRefAntType(v.Text(30).c_str());
    refAnt->SetRefAntSerial(v.Text(30).c_str());
    records.push_back(std::move(refAnt));

    auto antenna = std::make_unique<tAtxRecAntenna>();
    antenna->SetAntennaType(v.Text(30).c_str());
    antenna->SetSerialNo(v.Text(30).c_str());
    records.push_back(std::move(antenna));

    auto calibration = std::make_unique<tAtxRecCalInfo>();
    calibration->SetMethod(v.Next<std::int32_t>() % 7);
    calibration->SetNumAntennas(v.Next<std::uint32_t>());
    calibration->SetAgency(v.Text(30).c_str());
    calibration->SetDate(v.Text(30).c_str());
    records.push_back(std::move(calibration));

    auto azimuth = std::make_unique<tAtxRecAzInfo>();
    azimuth->SetDazi(v.Next<double>());
    records.push_back(std::move(azimuth));

    auto zenith = std::make_unique<tAtxRecElInfo>();
    zenith->SetZenith(v.Next<double>(), v.Next<double>(), v.Next<double>());
    records.push_back(std::move(zenith));

    auto count = std::make_unique<tAtxRecFreqInfo>();
    count->SetNumFrequencies(v.Next<std::uint32_t>());
    records.push_back(std::move(count));

    tAtxEpoch epoch;
    epoch.year = v.Next<std::uint32_t>();
    epoch.month = v.Next<std::uint32_t>();
    epoch.day = v.Next<std::uint32_t>();
    epoch.hour = v.Next<std::uint32_t>();
    epoch.minute = v.Next<std::uint32_t>();
    epoch.second = v.Next<double>();
    auto from = std::make_unique<tAtxRecValidFrom>();
    from->SetEpoch(epoch);
    records.push_back(std::move(from));
    auto until = std::make_unique<tAtxRecValidUntil>();
    until->SetEpoch(epoch);
    records.push_back(std::move(until));

    auto code = std::make_unique<tAtxRecSinexCode>();
    code->SetCode(v.Text(20).c_str());
    records.push_back(std::move(code));

    auto start = std::make_unique<tAtxRecSOF>();
    start->SetSystem(v.Next<std::int32_t>() % 5);
    start->SetFreqNo(v.Next<std::uint32_t>() % 200);
    records.push_back(std::move(start));
    auto end = std::make_unique<tAtxRecEOR>();
    end->SetSystem(v.Next<std::int32_t>());
    end->SetFreqNo(v.Next<std::uint32_t>());
    records.push_back(std::move(end));

    auto offsets = std::make_unique<tAtxRecNominalRMS>();
    offsets->SetOffsets(v.Next<double>(), v.Next<double>(), v.Next<double>());
    records.push_back(std::move(offsets));

    std::vector<double> values(v.Next<std::uint8_t>() % 40);
    for (double &value : values) value = v.Next<double>();
    auto noazi = std::make_unique<tAtxRecIndElvCorr>();
    noazi->SetValues(values.data(), values.size());
    records.push_back(std::move(noazi));
    auto row = std::make_unique<tAtxRecAzElvCorrRMS>();
    row->SetAzimuth(v.Next<double>());
    row->SetValues(values.data(), values.size());
    records.push_back(std::move(row));

    for (auto &record : records) {
        const bool ok = record->Format();
        CheckWritten(*record);
        Require(ok == (record->GetError() == atxNoError));
        // What was written reads back without refusal.
        std::unique_ptr<tAntexRecord> again = NewAntexRecord(record->GetType());
        again->SetLineFrom(*record);
        CheckLine(*again, true);
    }
}

inline void Exercise(const std::uint8_t *data, std::size_t size) {
    const char *text = reinterpret_cast<const char *>(data);
    const unsigned length = static_cast<unsigned>(size);

    // The loader's way: identify, then hand the line on.
    tAntexRecord probe;
    Require(probe.SetLine(text, length));
    const int id = probe.GetType();
    Require(id >= atxIdNone && id <= atxIdAzimuthLine && id != atxIdNominalNEU &&
            id != atxIdNominalRMS && id != atxIdIndElvCorr && id != atxIdAzElvCorr &&
            id != atxIdIndElvCorrRMS && id != atxIdAzElvCorrRMS);
    for (bool inRms : {false, true}) {
        std::unique_ptr<tAntexRecord> record = NewAntexRecord(ResolveAntexRecordId(id, inRms));
        if (!record) {
            Require(id == atxIdNone);
            continue;
        }
        record->SetLineFrom(probe);  // accepted: never throws
        CheckLine(*record, false);
        record->Format();
        CheckWritten(*record);
    }

    // Every class, accepting the line or refusing it.
    for (int type = 1; type <= 24; ++type) {
        std::unique_ptr<tAntexRecord> record = NewAntexRecord(type);
        ReadAndWrite(*record, text, length);
    }

    // The number check with a format from the input: the first bytes up to
    // a line feed are the format, the rest the text.
    std::string input(text, size);
    const std::size_t split = input.find('\n');
    if (split != std::string::npos && split < 16) {
        const std::string format = input.substr(0, split);
        const std::string field = input.substr(split + 1);
        MatchesNumberFormat(field.c_str(), format.c_str());
    }
    for (const char *format : {"%8.1f", "%8.2f", "%6.1f", "%10.2f", "%13.7f", "%6u", "%2u"})
        MatchesNumberFormat(input.c_str(), format);

    WriteFromValues(data, size);
}

}  // namespace antex_fuzz
