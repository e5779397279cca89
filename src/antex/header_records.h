// Records of the ANTEX header: comments, version and system, PCV type and
// reference antenna, end of header.
#pragma once

#include <cstdint>

#include "antex/record.h"

// "COMMENT             ": columns 1-60 as they stand. Comments also stand
// inside antenna blocks.
class tAtxRecComment final : public tAntexRecord {
public:
    static constexpr int kTypeId = atxIdComment;
    static constexpr int kTextWidth = 60;

    tAtxRecComment();
    void Transfer(int direction) override;

    const char *GetText() const { return text_; }
    // False when the text was cut to 60 characters.
    bool SetText(const char *text);

private:
    char text_[kTextWidth + 1];
};

// "ANTEX VERSION / SYST": format version and satellite system.
class tAtxRecSOH final : public tAntexRecord {
public:
    static constexpr int kTypeId = atxIdVersion;

    tAtxRecSOH();
    void Transfer(int direction) override;

    std::uint32_t GetVersionMajor() const { return versionMajor_; }
    std::uint32_t GetVersionMinor() const { return versionMinor_; }
    // 1 G (GPS), 2 R (GLONASS), 3 E (Galileo), 4 M (mixed); 0 after a bad letter.
    std::int32_t GetSystem() const { return system_; }

    void SetVersion(std::uint32_t major, std::uint32_t minor) {
        versionMajor_ = major;
        versionMinor_ = minor;
    }
    void SetSystem(std::int32_t system) { system_ = system; }

private:
    std::uint32_t versionMajor_;
    std::uint32_t versionMinor_;
    std::int32_t system_;
};

// "PCV TYPE / REFANT   ": absolute or relative values, reference antenna.
class tAtxRecRefAnt final : public tAntexRecord {
public:
    static constexpr int kTypeId = atxIdRefAnt;
    static constexpr int kPcvAbsolute = 1;  // 'A'
    static constexpr int kPcvRelative = 2;  // 'R'
    static constexpr int kTextWidth = 20;

    tAtxRecRefAnt();
    void Transfer(int direction) override;

    std::int32_t GetPcvType() const { return pcvType_; }
    const char *GetRefAntType() const { return refAntType_; }
    const char *GetRefAntSerial() const { return refAntSerial_; }

    void SetPcvType(std::int32_t pcvType) { pcvType_ = pcvType; }
    // False when the text was cut to 20 characters.
    bool SetRefAntType(const char *text);
    bool SetRefAntSerial(const char *text);

private:
    std::int32_t pcvType_;
    char refAntType_[kTextWidth + 1];
    char refAntSerial_[kTextWidth + 1];
};

// "END OF HEADER       ": no fields.
class tAtxRecEOH final : public tAntexRecord {
public:
    static constexpr int kTypeId = atxIdEndOfHeader;

    tAtxRecEOH();
    void Transfer(int direction) override;
};
