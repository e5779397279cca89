// Records that describe one antenna, outside its frequency blocks.
#pragma once

#include <cstdint>

#include "antex/record.h"

// "START OF ANTENNA    ": no fields.
class tAtxRecSOA final : public tAntexRecord {
public:
    static constexpr int kTypeId = atxIdStartOfAntenna;

    tAtxRecSOA();
    void Transfer(int direction) override;
};

// "END OF ANTENNA      ": no fields.
class tAtxRecEOA final : public tAntexRecord {
public:
    static constexpr int kTypeId = atxIdEndOfAntenna;

    tAtxRecEOA();
    void Transfer(int direction) override;
};

// "TYPE / SERIAL NO    ": antenna type (model and radome) and serial number.
class tAtxRecAntenna final : public tAntexRecord {
public:
    static constexpr int kTypeId = atxIdAntenna;
    static constexpr int kTextWidth = 20;

    tAtxRecAntenna();
    void Transfer(int direction) override;

    const char *GetAntennaType() const { return antennaType_; }
    const char *GetSerialNo() const { return serialNo_; }

    // False when the text was cut to 20 characters.
    bool SetAntennaType(const char *text);
    bool SetSerialNo(const char *text);

private:
    char antennaType_[kTextWidth + 1];
    char serialNo_[kTextWidth + 1];
};

// "METH / BY / # / DATE": how, by whom and when the antenna was calibrated.
class tAtxRecCalInfo final : public tAntexRecord {
public:
    static constexpr int kTypeId = atxIdCalInfo;
    static constexpr int kTextWidth = 20;
    static constexpr int kDateWidth = 10;  // the columns the date is read from

    // Methods; 0 is a keyword that is none of these.
    static constexpr int kNoMethod = 0;
    static constexpr int kChamber = 1;
    static constexpr int kField = 2;
    static constexpr int kRobot = 3;
    static constexpr int kCopied = 4;
    static constexpr int kConverted = 5;

    tAtxRecCalInfo();
    void Transfer(int direction) override;

    std::int32_t GetMethod() const { return method_; }
    std::uint32_t GetNumAntennas() const { return numAntennas_; }
    const char *GetAgency() const { return agency_; }
    const char *GetDate() const { return date_; }

    // The keyword of a method 1 to 5, null otherwise.
    static const char *MethodKeyword(int method);

    void SetMethod(std::int32_t method) { method_ = method; }
    void SetNumAntennas(std::uint32_t count) { numAntennas_ = count; }
    // False when the text was cut (agency to 20, date to 10 characters).
    bool SetAgency(const char *text);
    bool SetDate(const char *text);

private:
    std::int32_t method_;
    std::uint32_t numAntennas_;
    char agency_[kTextWidth + 1];
    char date_[kTextWidth + 1];
};

// "DAZI                ": azimuth increment in degrees, 0 when the antenna
// has no azimuth-dependent values.
class tAtxRecAzInfo final : public tAntexRecord {
public:
    static constexpr int kTypeId = atxIdAzInfo;

    tAtxRecAzInfo();
    void Transfer(int direction) override;

    double GetDazi() const { return dazi_; }
    void SetDazi(double dazi) { dazi_ = dazi; }

private:
    double dazi_;
};

// "ZEN1 / ZEN2 / DZEN  ": zenith grid in degrees.
class tAtxRecElInfo final : public tAntexRecord {
public:
    static constexpr int kTypeId = atxIdElInfo;

    tAtxRecElInfo();
    void Transfer(int direction) override;

    double GetZen1() const { return zen1_; }
    double GetZen2() const { return zen2_; }
    double GetDzen() const { return dzen_; }

    void SetZenith(double zen1, double zen2, double dzen) {
        zen1_ = zen1;
        zen2_ = zen2;
        dzen_ = dzen;
    }

private:
    double zen1_;
    double zen2_;
    double dzen_;
};

// "# OF FREQUENCIES    ".
class tAtxRecFreqInfo final : public tAntexRecord {
public:
    static constexpr int kTypeId = atxIdFreqInfo;

    tAtxRecFreqInfo();
    void Transfer(int direction) override;

    std::uint32_t GetNumFrequencies() const { return numFrequencies_; }
    void SetNumFrequencies(std::uint32_t count) { numFrequencies_ = count; }

private:
    std::uint32_t numFrequencies_;
};

// A date and time of a validity record.
struct tAtxEpoch {
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    std::uint32_t day = 0;
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    double second = 0.0;
};

// The validity records, VALID FROM and VALID UNTIL: one epoch, the same fields
// and rules; they differ only in their type id and label.
class tAtxRecValidity : public tAntexRecord {
public:
    void Transfer(int direction) override;

    const tAtxEpoch &GetEpoch() const { return epoch_; }
    void SetEpoch(const tAtxEpoch &epoch) { epoch_ = epoch; }

protected:
    explicit tAtxRecValidity(int typeId);

private:
    tAtxEpoch epoch_;
};

// "VALID FROM          ".
class tAtxRecValidFrom final : public tAtxRecValidity {
public:
    static constexpr int kTypeId = atxIdValidFrom;

    tAtxRecValidFrom() : tAtxRecValidity(kTypeId) {}
};

// "VALID UNTIL         ".
class tAtxRecValidUntil final : public tAtxRecValidity {
public:
    static constexpr int kTypeId = atxIdValidUntil;

    tAtxRecValidUntil() : tAtxRecValidity(kTypeId) {}
};

// "SINEX CODE          ": name of the calibration model.
class tAtxRecSinexCode final : public tAntexRecord {
public:
    static constexpr int kTypeId = atxIdSinexCode;
    static constexpr int kCodeWidth = 10;

    tAtxRecSinexCode();
    void Transfer(int direction) override;

    const char *GetCode() const { return code_; }
    // False when the text was cut to 10 characters.
    bool SetCode(const char *text);

private:
    char code_[kCodeWidth + 1];
};
