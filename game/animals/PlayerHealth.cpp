/*
 * Health starts from startingHealth, climbs back over time and is written to the text each frame;
 * running out reloads the current scene.
 */
#include "game/animals/PlayerHealth.h"

#include <cstdio>

#include "engine/core/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace wildscope {

void PlayerHealth::show() {
    if (!healthText) return;
    char buf[32];
    // %g drops trailing zeros, so 87.5 shows as 87.5% and 90 as 90%.
    std::snprintf(buf, sizeof buf, "%g%%", double(currentHealth));
    healthText->text = buf;
}

void PlayerHealth::onCreate() {
    currentHealth = startingHealth;
    // Without a HealthText object the health still works, just unseen.
    ws::SceneObject* o = ws::findObject("HealthText");
    healthText = o ? o->getComponent<ws::Text>() : nullptr;
    show();
}

void PlayerHealth::onFrame() {
    timer += ws::Time::deltaTime();
    // One point a second below 100. The timer also runs at full health, so the first point after a
    // hit can come at once.
    if (timer >= 1 && currentHealth < 100) {
        currentHealth += 1;
        timer = 0;
    }
    show();
}

void PlayerHealth::DamagePlayer(float damageTaken) {
    currentHealth -= damageTaken;
    if (currentHealth <= 0) ws::SceneManager::loadScene(ws::SceneManager::activeSceneName());
}

void PlayerHealth::reflect(ws::TypeBuilder<PlayerHealth>& t) {
    t.field("startingHealth", &PlayerHealth::startingHealth)
        .field("currentHealth", &PlayerHealth::currentHealth)
        .field("healthText", &PlayerHealth::healthText)
        .field("timer", &PlayerHealth::timer)
        .method("DamagePlayer", &PlayerHealth::DamagePlayer);
}

}  // namespace wildscope
