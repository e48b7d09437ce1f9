/*
 * Turns a screen snapshot into members of a JSON object that the caller has opened and closes
 * itself, so more members can follow. Each helper closes whatever it opens, and members appear in
 * the order of the calls. Parts the snapshot does not have are left out, not written as null.
 */
#include "hosts/desktop/TraceSnapshot.h"

namespace desktop {

namespace {

void addHero(JsonLine& line, const ScreenSnapshot::Hero& hero) {
    line.key("hero").beginObject();
    line.key("x").value(hero.position.x).key("y").value(hero.position.y);
    line.key("speedX").value(hero.speedX).key("boost").value(hero.boost);
    line.key("speedY").value(hero.speedY);
    line.key("pose").value(hero.pose);
    line.key("faceRight").value(hero.faceRight);
    line.key("jumping").value(hero.jumping).key("doubleJump").value(hero.doubleJump);
    line.key("safe").value(hero.safe).key("visible").value(hero.visible);
    line.endObject();
}

// Without enemies in the list this still writes an empty array; addLevel leaves the key out only
// when the list itself is unset.
void addEnemies(JsonLine& line, const std::vector<ScreenSnapshot::Enemy>& enemies) {
    line.key("enemies").beginArray();
    for (const ScreenSnapshot::Enemy& enemy : enemies) {
        line.beginObject().key("class").value(enemy.className);
        line.key("state").value(enemy.state);
        line.key("x").value(enemy.position.x).key("y").value(enemy.position.y);
        line.key("speedX").value(enemy.speedX).key("speedY").value(enemy.speedY);
        line.endObject();
    }
    line.endArray();
}

// Writes straight into the screen's object, with no "level" object around it: the "level" key here
// holds just the value level.level.
void addLevel(JsonLine& line, const ScreenSnapshot::Level& level) {
    if (level.hero) {
        addHero(line, *level.hero);
    }
    line.key("lives").value(level.lives).key("score").value(level.score);
    line.key("totalCoin").value(level.totalCoin).key("level").value(level.level);
    line.key("dialog").value(level.dialog).key("mapMaxH").value(level.mapMaxH);
    // A pair in the order x, y, unlike the hero's and enemies' named coordinates.
    if (level.world) {
        line.key("world").beginArray().value(level.world->x).value(level.world->y).endArray();
    }
    line.key("starFill").beginArray();
    for (const int fill : level.starFill) {
        line.value(fill);
    }
    line.endArray();
    line.key("starDone").beginArray();
    for (const bool done : level.starDone) {
        line.value(done);
    }
    line.endArray();
    if (level.enemies) {
        addEnemies(line, *level.enemies);
    }
}

} // namespace

void addScreenMembers(JsonLine& line, const ScreenSnapshot& screen) {
    line.key("scene").value(screen.scene);
    line.key("overlays").beginArray();
    for (const ScreenSnapshot::Overlay& overlay : screen.overlays) {
        line.beginObject().key("class").value(overlay.className);
        if (overlay.kind) {
            line.key("kind").value(*overlay.kind);
        }
        line.endObject();
    }
    line.endArray();
    // A level takes precedence: with both set, the menu's panel is not written.
    if (screen.level) {
        addLevel(line, *screen.level);
    } else if (screen.menuPanel) {
        line.key("panel").value(*screen.menuPanel);
    }
}

} // namespace desktop
