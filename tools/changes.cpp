/*
 * Collects a command's changes twice, as rows and as sentences, and prints one of the two
 * according to the output format.
 */
#include "changes.h"

#include <cstdio>

Changes::Changes() : listing_({"action", "antenna", "group", "attribute", "value", "message"}) {}

void Changes::add(const std::string &action, const std::string &antenna, const std::string &group,
                  const std::string &attribute, const Cell &value, const std::string &message) {
    listing_.add({Cell::text_of(action), Cell::text_of(antenna), Cell::text_of(group),
                  Cell::text_of(attribute), value, Cell::text_of(message)});
    messages_.push_back(message);
}

int Changes::print(const Context &context) const {
    if (context.format == Format::Table) {
        // Printed through "%s", so that a percent sign in a message stays plain text.
        for (const auto &message : messages_) std::printf("%s\n", message.c_str());
        return 0;
    }
    Document document;
    document.add("changes", listing_);
    return print_document(context, document);
}
