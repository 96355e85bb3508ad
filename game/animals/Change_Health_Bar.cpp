/*
 * Copies health figures from the Tarvel_Animal_AI on the same object and draws them as the fill of
 * a bar. onStart only takes the first figures; the bar and its panel change when ChangeHealthBar
 * is called, so a caller has to do that after health changes.
 */
#include "game/animals/Change_Health_Bar.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "game/animals/Tarvel_Animal_AI.h"

namespace wildscope {

void Change_Health_Bar::onStart() {
    auto* ai = object().getComponent<Tarvel_Animal_AI>();
    if (!ai) return;
    currentHelth = ai->currentHealth;
    TotalHealth = ai->startingHealth;
}

void Change_Health_Bar::ChangeHealthBar() {
    ws::Log::info("Health Called");
    const std::string& name = object().name();
    // The name checks choose log messages only and are case-sensitive; they do not affect the bar.
    if (name.find("elephant") != std::string::npos) ws::Log::info("its elephant man ");
    if (name.find("Hippo") != std::string::npos) ws::Log::info("its hippo man ");
    // The panel is the parent of the bar's object, so showing or hiding it takes the bar along.
    ws::SceneObject* panel = Healthbar ? Healthbar->object().parent() : nullptr;
    if (panel) panel->setActive(true);
    auto* ai = object().getComponent<Tarvel_Animal_AI>();
    if (!ai) return;
    // Read afresh on each call, because the copies from onStart do not follow later changes.
    currentHelth = ai->currentHealth;
    TotalHealth = ai->startingHealth;
    // The fill is the share of starting health left, so full health gives 1.
    if (Healthbar) Healthbar->setFillAmount(currentHelth / TotalHealth);
    if (name.find("Deer") != std::string::npos) ws::Log::info("its deer man");
    // Checked after the new fill is set: an empty bar hides the panel that was switched on above.
    if (Healthbar && Healthbar->fillAmount() == 0 && panel) panel->setActive(false);
}

void Change_Health_Bar::reflect(ws::TypeBuilder<Change_Health_Bar>& t) {
    t.field("Healthbar", &Change_Health_Bar::Healthbar)
        .field("currentHelth", &Change_Health_Bar::currentHelth)
        .field("TotalHealth", &Change_Health_Bar::TotalHealth)
        .method("ChangeHealthBar", &Change_Health_Bar::ChangeHealthBar);
}

}  // namespace wildscope
