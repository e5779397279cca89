#include "corrections/calibration_stream.h"

int ReadCalibrationChar(FILE *file) {
    int c = std::fgetc(file);
    if (c != '\r') return c;
    int next = std::fgetc(file);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, file);
    return '\r';
}

int ReadCalibrationLine(FILE *file, char *buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return -1;
    buffer[0] = '\0';
    if (capacity < 2) return 0;
    size_t stored = 0;
    size_t taken = 0;
    bool any = false;
    while (taken < capacity - 1) {
        int c = ReadCalibrationChar(file);
        if (c == EOF) break;
        any = true;
        ++taken;
        if (c == '\n') break;
        buffer[stored++] = static_cast<char>(c);
    }
    buffer[stored] = '\0';
    if (!any) return -1;
    return static_cast<int>(stored);
}
