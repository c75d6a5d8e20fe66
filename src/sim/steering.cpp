// One simulation step of one agent.
#include "sim/steering.h"

#include <cstdlib>

#include "floor/rules.h"
#include "floor/saturate.h"
#include "sim/nav_graph.h"

namespace {

void aimAt(Agent *agent, float px, float py) {
    float d = distance(agent->x, agent->y, px, py);
    agent->vx = (px - agent->x) / d * agent->speed;
    agent->vy = (py - agent->y) / d * agent->speed;
}

void aimAtWaypoint(Agent *agent) {
    const Waypoint &waypoint = game.waypoints[agent->waypoint];
    aimAt(agent, static_cast<float>(waypoint.x), static_cast<float>(waypoint.y));
}

void recordReached(Agent *agent) {
    agent->recent[agent->recentNext] = agent->waypoint;
    agent->recentNext = agent->recentNext + 1;
    if (agent->recentNext > 6) agent->recentNext = 0;
}

void move(Agent *agent) {
    agent->x = agent->x + agent->vx;
    agent->y = agent->y + agent->vy;
}

bool reachedWaypoint(const Agent *agent) { return distanceToWaypoint(agent->waypoint, agent->x, agent->y) < ArrivalRadius; }

// Index in the list of `from`'s neighbours of the one nearest to (x, y); ties
// go to the lower index.
int neighbourNearest(int from, float x, float y) {
    const Waypoint &waypoint = game.waypoints[from];
    int choice = 0;
    float best = distanceToWaypoint(waypoint.neighbours[0], x, y);
    for (int j = 1; j < waypoint.neighbourCount; j++) {
        float d = distanceToWaypoint(waypoint.neighbours[j], x, y);
        if (d < best) {
            choice = j;
            best = d;
        }
    }
    return choice;
}

// The waypoint nearest to (x, y) among those that see the threat. Waypoint 0
// starts as the candidate without a sight test, so it wins whenever it is
// nearer than every waypoint that does see the threat; the game has always
// worked this way and the graph keeps the threat on its way regardless.
int waypointNearestSeeingThreat(const Agent *threat, float x, float y) {
    int candidate = 0;
    float best = distanceToWaypoint(0, x, y);
    int threatColumn = truncSat(threat->x);
    int threatRow = truncSat(threat->y);
    for (int k = 1; k < game.waypointCount; k++) {
        float d = distanceToWaypoint(k, x, y);
        if (d < best && lineOfSight(game.waypoints[k].x, game.waypoints[k].y, threatColumn, threatRow) != 0) {
            candidate = k;
            best = d;
        }
    }
    return candidate;
}

void stepPedestrian(Agent *agent) {
    if (reachedWaypoint(agent)) {
        recordReached(agent);
        const Waypoint &reached = game.waypoints[agent->waypoint];
        int choice = rand() % reached.neighbourCount;
        avoidRecent(agent, &choice);
        agent->waypoint = reached.neighbours[choice];
        aimAtWaypoint(agent);
    }
    move(agent);
}

void stepVip(Agent *agent) {
    const SpawnPoint &destination = game.spawnPoints[agent->target];
    float destinationX = static_cast<float>(destination.x);
    float destinationY = static_cast<float>(destination.y);
    if (agent->waypoint == -1) {
        if (distance(destinationX, destinationY, agent->x, agent->y) < ArrivalRadius) {
            game.score += VipArrivedScore;
            game.vipCount -= 1;
            game.vipSafeTrips += 1;
            agent->kind = Free;
            return;
        }
    } else if (reachedWaypoint(agent)) {
        recordReached(agent);
        if (lineOfSight(truncSat(agent->x), truncSat(agent->y), destination.x, destination.y) != 0) {
            agent->waypoint = -1;
            aimAt(agent, destinationX, destinationY);
        } else {
            const Waypoint &reached = game.waypoints[agent->waypoint];
            // avoidRecent moves on in list order from the nearest, not to the next nearest.
            int choice = neighbourNearest(agent->waypoint, destinationX, destinationY);
            avoidRecent(agent, &choice);
            agent->waypoint = reached.neighbours[choice];
            aimAtWaypoint(agent);
        }
    }
    move(agent);
}

// Draws one of the live VIPs as the threat's quarry; a VIP drawn nearer
// than VipTripMinDistance is dropped again, and a threat heading straight
// for its last quarry stops.
void chooseQuarry(Agent *agent) {
    if (game.vipCount == 0) return;
    int n = rand() % game.vipCount;
    for (int slot = 0; slot < game.agentCapacity; slot++) {
        if (game.agents[slot].kind != Vip) continue;
        if (n-- == 0) {
            agent->target = slot;
            break;
        }
    }
    if (agent->target == -1) return;
    const Agent &vip = game.agents[agent->target];
    if (distance(agent->x, agent->y, vip.x, vip.y) < VipTripMinDistance) {
        agent->target = -1;
        if (agent->waypoint == -1) agent->vx = agent->vy = 0;
    }
}

// A threat without a quarry walks to the nearest waypoint that sees it,
// then on to neighbours drawn at random.
void wander(Agent *agent) {
    if (agent->waypoint == -1) {
        agent->waypoint = waypointNearestSeeingThreat(agent, agent->x, agent->y);
        aimAtWaypoint(agent);
    } else if (reachedWaypoint(agent)) {
        const Waypoint &reached = game.waypoints[agent->waypoint];
        agent->waypoint = reached.neighbours[rand() % reached.neighbourCount];
        aimAtWaypoint(agent);
    }
}

// Runs straight at a VIP in sight, else follows the graph toward it. True
// when the threat caught it: both leave the table and the game ends.
bool pursue(Agent *agent) {
    Agent *vip = &game.agents[agent->target];
    bool seen = lineOfSight(truncSat(agent->x), truncSat(agent->y), truncSat(vip->x), truncSat(vip->y)) != 0;
    if (seen) {
        aimAt(agent, vip->x, vip->y);
        agent->waypoint = -1;
    }
    if (agent->waypoint == -1) {
        // Only a threat running straight at its VIP can catch it.
        if (distance(vip->x, vip->y, agent->x, agent->y) < CatchRadius) {
            game.score += VipCaughtScore;
            game.vipCount -= 1;
            game.threatCount -= 1;
            agent->kind = Free;
            vip->kind = Free;
            endGame(VipKilled);
            return true;
        }
        if (!seen) {
            agent->waypoint = waypointNearestSeeingThreat(agent, vip->x, vip->y);
            aimAtWaypoint(agent);
        }
    } else if (reachedWaypoint(agent)) {
        const Waypoint &reached = game.waypoints[agent->waypoint];
        agent->waypoint = reached.neighbours[neighbourNearest(agent->waypoint, vip->x, vip->y)];
        aimAtWaypoint(agent);
    }
    return false;
}

void stepThreat(Agent *agent) {
    if (agent->target != -1 && game.agents[agent->target].kind != Vip) agent->target = -1;
    if (agent->target == -1) {
        chooseQuarry(agent);
        // Without a quarry, because there is no VIP or because the one drawn
        // was too near, the threat wanders the graph. Keeping it on the graph
        // after a dropped draw matters: a threat that walked on past its
        // waypoint would leave the city.
        if (agent->target == -1) wander(agent);
    }
    // A caught VIP ends the step where it stands.
    if (agent->target != -1 && pursue(agent)) return;
    move(agent);
}

} // namespace

void avoidRecent(Agent *agent, int *choice) {
    const Waypoint &from = game.waypoints[agent->waypoint];
    int start = *choice;
    int entry = start;
    do {
        int candidate = from.neighbours[entry];
        bool recent = false;
        for (int32_t reached : agent->recent) recent = recent || reached == candidate;
        if (!recent) {
            *choice = entry;
            return;
        }
        entry++;
        if (entry >= from.neighbourCount) entry = 0;
    } while (entry != start);
    *choice = start; // every neighbour was reached recently
}

void stepAgent(Agent *agent) {
    switch (agent->kind) {
    case Pedestrian: stepPedestrian(agent); break;
    case Vip: stepVip(agent); break;
    case Threat: stepThreat(agent); break;
    case HitMarker:
    case MissMarker:
        agent->timer = agent->timer - 1;
        if (agent->timer < 0) agent->kind = Free;
        break;
    default: break;
    }
}
