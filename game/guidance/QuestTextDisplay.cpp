/*
 * Takes the label from its own object on Awake, after the base class's Awake.
 */
#include "guidance/QuestTextDisplay.h"

void QuestTextDisplay::Bind(nw::ClassBuilder<QuestTextDisplay>& b) { b.Property("Text", &QuestTextDisplay::TextRef); }
NW_REGISTER(QuestTextDisplay)

void QuestTextDisplay::Awake() {
    GMUIElement::Awake();
    SetText(GetComponent<nw::Text>());
}
