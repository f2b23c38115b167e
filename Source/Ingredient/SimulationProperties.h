#pragma once
// The settings the garment cloth is simulated with: step time, steps per tick, worker threads and
// the cloth solver's parameter block, with the ".smp" preset files.

#include "Ingredient/SceneObject.h"
#include "Solver/DeforTessalProperty.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace Tessaly {

class SimulationProperties : public SceneObject
{
public:
    SimulationProperties();
    SimulationProperties(const SimulationProperties& other);
    SimulationProperties& operator=(const SimulationProperties& other);
    ~SimulationProperties() override;

    // Re-applies the clamps and mirrors the ground values into the ground plane.
    void ApplyProperties() override;

    // ---- getters and setters of the property page ----
    float GetStepTime() const { return stepTime; }
    void SetStepTime(float value);
    int32_t GetStepCount() const { return int32_t(subStepCount); }
    void SetStepCount(int32_t value);
    int32_t GetThreadCount() const { return threadCount; }
    // Limited to the processors (0 becomes 1); what the runtime then reports is kept.
    void SetThreadCount(int32_t value);
    float GetAirDamping() const { return solverParameters.airDamping; }
    void SetAirDamping(float value) { solverParameters.airDamping = value; }
    float GetGravity() const { return solverParameters.gravity[1]; }
    void SetGravity(float value);
    int32_t GetCGIterationCount() const { return solverParameters.cgIterationCount; }
    void SetCGIterationCount(int32_t value);
    int32_t GetSelfCollisionIterationCount() const { return solverParameters.selfCollisionIterationCount; }
    void SetSelfCollisionIterationCount(int32_t value);
    bool GetCGFinishCondition() const { return solverParameters.cgFinishCondition != 0; }
    void SetCGFinishCondition(bool value) { solverParameters.cgFinishCondition = value ? 1 : 0; }
    float GetCGResidual() const { return solverParameters.cgResidual; }
    void SetCGResidual(float value) { solverParameters.cgResidual = value; }
    float GetAvoidanceStiffness() const { return solverParameters.avoidanceStiffness; }
    void SetAvoidanceStiffness(float value) { solverParameters.avoidanceStiffness = value; }
    bool GetGroundCollision() const { return solverParameters.groundCollision; }
    void SetGroundCollision(bool value);
    float GetGroundHeight() const { return solverParameters.groundHeight; }
    void SetGroundHeight(float value);
    static QStringList CGFinishConditionNames();
    static QStringList PresetNames();
    int32_t GetPresetIndex() const;
    void SetPresetIndex(int32_t index);

    // ---- ".smp" files; one that cannot be opened is ignored (false) ----
    bool SavePresetFile(const QString& path) const;
    bool LoadPresetFile(const QString& path);

    // The thread count to use for a request on a machine with the given processors.
    static int32_t LimitThreadCount(int32_t requested, int32_t processors);
    // Sets the solver's worker threads for a request; returns what the runtime then uses.
    static int32_t StartThreads(int32_t requested);

    QString presetName = QStringLiteral("Normal");
    float stepTime = 0.033333335f;
    unsigned subStepCount = 1;
    int32_t threadCount = 1;
    DeforTessalProperty solverParameters;
};

// The ".smp" format written now.
constexpr int kSimulationPresetVersion = 5;

} // namespace Tessaly
