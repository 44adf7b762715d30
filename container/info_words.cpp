/*
 * Reads two blocks of seven words, all of the first before the second, and hands them to optional
 * outputs.
 */
#include "container/info_words.h"

FieldReader& ReadInfoWords(FieldReader& in, InfoWordBlock& infoWords1, InfoWordBlock& infoWords2) {
    for (InfoWordBlock* block : {&infoWords1, &infoWords2}) {
        for (uint16_t& word : *block) in.U16(&word);
    }
    return in;
}

void DeliverInfoWords(const InfoWordBlock& infoWords1, const InfoWordBlock& infoWords2,
                      const std::array<uint16_t*, 14>& outputs) {
    for (size_t i = 0; i < infoWords1.size(); ++i) {
        if (outputs[i] != nullptr) *outputs[i] = infoWords1[i];
        // The second block starts at output 7, so its last word lands in output 13.
        if (outputs[i + 7] != nullptr) *outputs[i + 7] = infoWords2[i];
    }
}
