// The agent table: picking spawn points and spawning agents.
#include "sim/agents.h"

#include <cstdlib>

#include "floor/rules.h"
#include "sim/nav_graph.h"

int pickSpawnPoint(int n, SpawnClass c) {
    int counted = 0;
    for (int i = 0; i < game.spawnPointCount; i++) {
        if (game.spawnPoints[i].spawnClass != c) continue;
        counted++;
        if (counted > n) return i;
    }
    return game.spawnPointCount;
}

int spawnAgent(AgentKind kind) {
    if (kind != Threat && kind != Vip && kind != Pedestrian) return -1;
    int slot = 0;
    while (slot < game.agentCapacity && game.agents[slot].kind != Free) slot++;
    // A full table creates nothing: no counter moves and no number is drawn,
    // so the spawn schedule simply tries again later.
    if (slot == game.agentCapacity) return -1;

    Agent &agent = game.agents[slot];
    agent.kind = Free;
    agent.recentNext = 0;
    for (int32_t &entry : agent.recent) entry = -1;

    const SpawnPoint *origin = nullptr;
    if (kind == Threat) {
        game.threatCount++;
        origin = &game.spawnPoints[pickSpawnPoint(rand() % game.threatPointCount, ThreatSpawn)];
        agent.kind = Threat;
        agent.x = static_cast<float>(origin->x);
        agent.y = static_cast<float>(origin->y);
        agent.target = -1;
        agent.waypoint = origin->nearestWaypoint;
    } else if (kind == Vip) {
        // Refused without a trace; the callers that ask for VIPs ignore the 0.
        if (game.vipCount >= MaxVips) return 0;
        game.vipCount++;
        origin = &game.spawnPoints[pickSpawnPoint(rand() % game.vipPointCount, VipPoint)];
        agent.kind = Vip;
        agent.x = static_cast<float>(origin->x);
        agent.y = static_cast<float>(origin->y);
        agent.waypoint = origin->nearestWaypoint;
        // Straight-line distance, walls ignored: any VIP point far enough will do.
        int destination;
        do {
            destination = pickSpawnPoint(rand() % game.vipPointCount, VipPoint);
        } while (distance(agent.x, agent.y, static_cast<float>(game.spawnPoints[destination].x),
                          static_cast<float>(game.spawnPoints[destination].y)) < VipTripMinDistance);
        agent.target = destination;
    } else {
        origin = &game.spawnPoints[pickSpawnPoint(rand() % game.pedestrianPointCount, PedestrianSpawn)];
        agent.kind = Pedestrian;
        agent.x = static_cast<float>(origin->x);
        agent.y = static_cast<float>(origin->y);
        agent.waypoint = origin->nearestWaypoint;
    }

    float dist = distanceToWaypoint(agent.waypoint, agent.x, agent.y);
    agent.speed = (static_cast<float>(rand() % 1000) / 1000.0f + 0.5f) * 0.5f / 10.0f;
    if (kind == Pedestrian) agent.speed = agent.speed * 0.5f;
    const Waypoint &first = game.waypoints[agent.waypoint];
    agent.vx = (static_cast<float>(first.x) - agent.x) / dist * agent.speed;
    agent.vy = (static_cast<float>(first.y) - agent.y) / dist * agent.speed;
    return slot;
}
