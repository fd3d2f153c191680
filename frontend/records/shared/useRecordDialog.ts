import { useCallback, useEffect, useState } from "react";
import { useOrganization } from "../../core/organization/OrganizationProvider";

interface DialogState<Row> {
  open: boolean;
  record: Row | null;
  /** Changes with every opening, so the form fills afresh even for the same record. */
  openingKey: number;
}

/** Which record a list's edit dialog shows; a store switch closes it and drops the record. */
export function useRecordDialog<Row>() {
  const { organizationChangeKey } = useOrganization();
  const [state, setState] = useState<DialogState<Row>>({
    open: false,
    record: null,
    openingKey: 0,
  });

  const show = useCallback((record: Row | null) => {
    setState((previous) => ({ open: true, record, openingKey: previous.openingKey + 1 }));
  }, []);
  const openNew = useCallback(() => show(null), [show]);
  const close = useCallback(() => setState((previous) => ({ ...previous, open: false })), []);

  useEffect(() => {
    setState((previous) => ({ open: false, record: null, openingKey: previous.openingKey + 1 }));
  }, [organizationChangeKey]);

  return { ...state, openNew, openExisting: show, close };
}
