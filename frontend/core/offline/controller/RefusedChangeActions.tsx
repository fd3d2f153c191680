import { Button } from "../../ui/Button";
import type { RefusedChange } from "../offlineStatus";
import type { RefusalChoice } from "../sync/resolveRefused";
import * as texts from "./syncTexts";

interface RefusedChangeActionsProps {
  refused: RefusedChange;
  disabled?: boolean;
  onSettle(choice: RefusalChoice): void;
}

/** The change the service refused for a changed row, with the user's two ways out. */
export function RefusedChangeActions({ refused, disabled, onSettle }: RefusedChangeActionsProps) {
  return (
    <div
      data-testid="refused-change"
      className="flex flex-col gap-2 rounded-md border border-danger/40 px-3 py-2 text-sm"
    >
      <p className="font-semibold">
        {texts.REFUSED_TITLE}: {texts.refusedChangeText(refused)}
      </p>
      <p className="text-muted-foreground">
        {refused.canRedo ? texts.REFUSED_HINT : texts.REFUSED_GONE_HINT}
      </p>
      <div className="flex flex-wrap gap-2">
        <Button variant="outline" size="sm" disabled={disabled} onClick={() => onSettle("drop")}>
          {texts.DROP_CHANGE}
        </Button>
        {refused.canRedo ? (
          <Button size="sm" disabled={disabled} onClick={() => onSettle("redo")}>
            {texts.REDO_CHANGE}
          </Button>
        ) : null}
      </div>
    </div>
  );
}
