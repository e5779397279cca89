// Text-mode reading: the carriage return of a CR LF pair is dropped, so a file
// written on Windows reads the same everywhere.
#include "platform/text_mode.h"

#include "platform/platform.h"

void plat_DropCarriageReturns(std::string &text) {
    size_t length = text.size();
    size_t out = 0;
    for (size_t in = 0; in < length; ++in) {
        if (text[in] == '\r' && in + 1 < length && text[in + 1] == '\n') continue;
        text[out++] = text[in];
    }
    text.resize(out);
}

int plat_ReadLine(FILE *file, std::string &line) {
    line.clear();
    if (file == nullptr) return 0;
    int c;
    bool any = false;
    while ((c = getc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!any) return 0;
    if (c == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
    return 1;
}
