import { useEffect, useRef, type FormEvent } from "react";
import { Button } from "../ui/Button";
import { Spinner } from "../ui/Spinner";
import { DetailsStep } from "./DetailsStep";
import { SetupProgress } from "./SetupProgress";
import { TEAM_ACTION_LABELS, teamAction } from "./setupRules";
import { SETUP_STEPS, stepIndex, type SetupStep } from "./setupSteps";
import { SetupTopBar } from "./SetupTopBar";
import { TeamStep } from "./TeamStep";
import { useStoreSetup } from "./useStoreSetup";
import { WelcomeStep } from "./WelcomeStep";

/** Creates the first store of a user who has none, then hands over to the products screen. */
export function FirstStoreSetup({ onFinished }: { onFinished: () => void }) {
  const setup = useStoreSetup(onFinished);
  const index = stepIndex(setup.step);
  const step = SETUP_STEPS[index] as SetupStep;
  const headingRef = useRef<HTMLHeadingElement>(null);
  const firstStep = useRef(true);

  useEffect(() => {
    if (firstStep.current) {
      firstStep.current = false;
      return;
    }
    headingRef.current?.focus();
  }, [setup.step]);

  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    if (setup.step === "welcome") setup.goTo("details");
    else if (setup.step === "details") void setup.submitDetails();
    else void setup.finish(true);
  };

  const teamLabel =
    TEAM_ACTION_LABELS[teamAction(setup.busy, setup.memberAdded, setup.memberEmail)];

  return (
    <div className="flex h-full flex-col overflow-y-auto bg-background">
      <SetupTopBar busy={setup.busy} />
      <div className="mx-auto grid w-full max-w-5xl flex-1 gap-5 p-4 sm:p-6 md:grid-cols-[300px_minmax(0,1fr)] md:items-start lg:grid-cols-[340px_minmax(0,1fr)]">
        <SetupProgress current={index} />
        <div className="flex flex-col gap-3">
          <form
            noValidate
            onSubmit={onSubmit}
            className="flex flex-col gap-5 rounded-2xl border bg-card p-5 shadow-sm sm:p-7"
          >
            <div className="flex flex-col gap-2">
              <p className="text-xs font-bold uppercase tracking-wider text-primary">
                {`Langkah ${index + 1} dari ${SETUP_STEPS.length}`}
                {setup.step === "team" ? " · Opsional" : ""}
              </p>
              <h2
                ref={headingRef}
                tabIndex={-1}
                className="text-2xl font-extrabold tracking-tight focus:outline-none"
              >
                {step.heading}
              </h2>
              <p className="text-sm text-muted-foreground">{step.lead}</p>
            </div>
            {setup.error ? (
              <p
                role="alert"
                className="rounded-lg border border-danger/30 bg-danger/10 px-4 py-3 text-sm font-medium text-danger"
              >
                {setup.error}
              </p>
            ) : null}
            {setup.notice ? (
              <p
                role="status"
                className="rounded-lg border border-warning/30 bg-warning/10 px-4 py-3 text-sm text-foreground"
              >
                {setup.notice}
              </p>
            ) : null}
            {setup.step === "welcome" ? <WelcomeStep /> : null}
            {setup.step === "details" ? (
              <DetailsStep
                name={setup.name}
                onNameChange={setup.setName}
                nameInvalid={setup.nameInvalid}
                nameRef={setup.nameRef}
                description={setup.description}
                onDescriptionChange={setup.setDescription}
                logoPreview={setup.logoPreview}
                onLogoChosen={setup.chooseLogo}
                onLogoCleared={setup.clearLogo}
                locked={setup.store !== null}
              />
            ) : null}
            {setup.step === "team" ? (
              <TeamStep
                storeName={setup.store?.name ?? setup.name.trim()}
                email={setup.memberEmail}
                onEmailChange={setup.setMemberEmail}
                memberAdded={setup.memberAdded}
                disabled={setup.busy}
              />
            ) : null}
            <div className="flex flex-col gap-3 border-t pt-4 sm:flex-row sm:items-center">
              <p className="text-xs text-muted-foreground sm:flex-1">{step.footerHint}</p>
              <div className="flex flex-col-reverse gap-2 sm:flex-row">
                {setup.step === "welcome" ? <Button type="submit">Siapkan toko saya</Button> : null}
                {setup.step === "details" ? (
                  <>
                    {setup.store ? null : (
                      <Button
                        variant="outline"
                        disabled={setup.busy}
                        onClick={() => setup.goTo("welcome")}
                      >
                        Kembali
                      </Button>
                    )}
                    <Button type="submit" disabled={setup.busy}>
                      {setup.busy ? <Spinner size="sm" className="text-current" /> : null}
                      {setup.busy
                        ? "Menyiapkan toko…"
                        : setup.store
                          ? "Lanjutkan penyiapan"
                          : "Buat toko"}
                    </Button>
                  </>
                ) : null}
                {setup.step === "team" ? (
                  <>
                    {setup.memberEmail.trim() && !setup.memberAdded ? (
                      <Button
                        variant="outline"
                        disabled={setup.busy}
                        onClick={() => void setup.finish(false)}
                      >
                        Lewati dulu
                      </Button>
                    ) : null}
                    <Button type="submit" disabled={setup.busy}>
                      {setup.busy ? <Spinner size="sm" className="text-current" /> : null}
                      {teamLabel}
                    </Button>
                  </>
                ) : null}
              </div>
            </div>
          </form>
          <p className="text-center text-xs text-muted-foreground">
            Ruang kerja Anda baru akan dibuka setelah toko selesai disiapkan.
          </p>
        </div>
      </div>
    </div>
  );
}
