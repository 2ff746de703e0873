#pragma once
// How well a computer gyro fights, growing with the player's level: how often it re-aims, how
// far off its aim is, how much spin power it builds up before it charges again after a clash,
// and how often it picks the player as its next target. Boss levels get the skill of a level
// further on.
struct EnemySkill {
    int reactionFrames = 8;     // frames between two aims at its target
    float aimErrorDegrees = 20.0f;  // each aim is off by up to this much, either way
    float patience = 0.4f;      // spin power it waits for after a clash before it charges again
    float chasePlayer = 0.2f;   // chance that a new target is the player

    // Level 1 plays like a beginner, level 50 and beyond like a veteran.
    static EnemySkill ForLevel(int level, bool boss);
};
