#pragma once
// The kinds of creature a despawn announces.
enum class EnemyType : int { ROBOT = 0, DRAGON = 1, CAR = 2, FIREEXTINGUISHED = 3, Mech = 4 };
